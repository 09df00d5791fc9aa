// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
'use strict';

const { isObject } = require('./json');
const { sendEnvelope } = require('./envelope');
const { textOf, SeedError, localDateTime } = require('./accounts');
const { TABLES, servedRecord } = require('./records');

function need(condition, message) {
    if (!condition) throw new SeedError(message);
}

// The change words another device plays, and the seed list each one's
// records are kept in (the photo words keep a list of their own).
const WORD_LISTS = {
    Business: 'businesses',
    Client: 'clients',
    Transaction: 'transactions',
    CashRegister: 'cash',
    Invoice: 'invoices',
    Inventory: 'items',
    Stock: 'stock',
    Staff: 'staff',
    Attendance: 'attendance',
    Salary: 'salary',
    TransactionImages: null,
    CashRegisterImages: null,
    StockImages: null,
    InvoiceImages: null,
};

// Replaces the record with the same `id` (as text), else appends it.
function upsert(list, record) {
    const id = isObject(record) ? textOf(record.id) : 'null';
    const at = id === 'null' ? -1 : list.findIndex((r) => isObject(r) && textOf(r.id) === id);
    if (at >= 0) list[at] = record;
    else list.push(record);
}

// The parent a record hangs on in its list: its business (found through its
// party or item when it names none), or for attendance and salary its staff member.
function parentOf(account, list, record) {
    if (!isObject(record)) return null;
    if (list === 'attendance' || list === 'salary') return record.staff_id === undefined ? null : textOf(record.staff_id);
    if (record.business_id !== undefined && record.business_id !== null) return textOf(record.business_id);
    const via = { transactions: ['clients', 'client_id'], stock: ['items', 'inventory_id'] }[list];
    if (!via) return null;
    const [ownerList, key] = via;
    const owner = textOf(record[key]);
    for (const [parent, records] of Object.entries(account.lists[ownerList])) {
        if (records.some((r) => isObject(r) && textOf(r.id) === owner)) return parent;
    }
    return null;
}

// The account's changes, played by the control or uploaded by a device:
// kept in the account's server data, queued for the change feed of the
// account's other devices (one queue per device id that signed in, and one
// for tokens that name no device), and announced to the account's sockets.
class ChangeFeed {
    constructor({ accounts, socket }) {
        this.accounts = accounts;
        this.socket = socket;
        this.reset();
    }

    reset() {
        this.queues = new Map(); // phone -> Map(device id -> [group objects], oldest first)
    }

    queuesOf(phone) {
        if (!this.queues.has(phone)) this.queues.set(phone, new Map([['', []]]));
        return this.queues.get(phone);
    }

    // A device signing in gets a queue of its own, starting with what waits
    // for devices not yet known.
    addDevice(phone, deviceId) {
        const queues = this.queuesOf(phone);
        const id = textOf(deviceId ?? '');
        if (id === 'null' || id === '' || queues.has(id)) return;
        queues.set(id, [...queues.get('')]);
    }

    durable() {
        const out = {};
        for (const [phone, queues] of this.queues) out[phone] = Object.fromEntries(queues);
        return { queues: out };
    }

    restore(saved) {
        this.reset();
        for (const [phone, queues] of Object.entries(isObject(saved.queues) ? saved.queues : {})) {
            if (!isObject(queues)) continue;
            const map = this.queuesOf(phone);
            for (const [device, groups] of Object.entries(queues)) if (Array.isArray(groups)) map.set(device, groups);
        }
    }

    // `uploaded`: a business also joins the business list's refresh answer.
    keep(account, word, records, uploaded = false) {
        const listName = WORD_LISTS[word];
        if (listName === 'businesses') {
            account.businesses ??= [];
            for (const record of records) {
                upsert(account.businesses, record);
                if (uploaded && Array.isArray(account.userBusinesses)) upsert(account.userBusinesses, record);
            }
            return records;
        }
        if (listName === null) {
            account.changeImages ??= {};
            account.changeImages[word] ??= [];
            for (const record of records) upsert(account.changeImages[word], record);
            return records;
        }
        const lists = account.lists[listName];
        const kept = [];
        for (const record of records) {
            const parent = parentOf(account, listName, record);
            if (parent === null) continue;
            lists[parent] ??= [];
            upsert(lists[parent], record);
            kept.push(record);
        }
        return kept;
    }

    // Queues one group for every device but the ones in `except` (the feed
    // brings a device the changes of the account's other devices) and emits
    // the live event to all of them.
    async announce(account, word, records, except = new Set(), eventWord = word) {
        const ids = new Set(records.map((r) => textOf(r?.id)));
        for (const [device, queue] of this.queuesOf(account.phone)) {
            if (!except.has(device)) {
                queue.push({ [word]: records });
                continue;
            }
            // The uploader holds a newer version of what waits for it under
            // the same id: replayed at its next start, the older one would
            // undo its own change.
            const waiting = queue.map((group) => (Array.isArray(group[word])
                ? { ...group, [word]: group[word].filter((r) => !ids.has(textOf(r?.id))) } : group))
                .filter((group) => Object.values(group).some((list) => !Array.isArray(list) || list.length > 0));
            queue.splice(0, queue.length, ...waiting);
        }
        const event = `zqapis_database_private-tolvarane-apis-${textOf(account.userId)}:CreateUpdate${eventWord}Event`;
        const reached = await this.socket.emit(event, { data: records }, `account:${account.phone}`);
        return { event, reached };
    }

    // {word, records, phone?} -> what was done.
    async play(account, word, records) {
        this.keep(account, word, records);
        const { event, reached } = await this.announce(account, word, records);
        return { ok: true, event, reached, queued: this.queuesOf(account.phone).get('').length };
    }

    // The record the account serves under this server id, if any.
    servedById(account, table, serverId) {
        const id = textOf(serverId);
        return servedList(account, table).find((r) => isObject(r) && textOf(r.id) === id) ?? null;
    }

    // An accepted upload: each posted object (with the server id its
    // acknowledgement gave) becomes the served record of its table, which
    // every device then hears of, live; the feed leaves it out of the
    // uploader's own queue. `deviceId`: the uploader's, for objects that do
    // not name it.
    accept(account, table, bodies, acks, deviceId) {
        const spec = TABLES[table];
        const now = localDateTime();
        const served = [];
        bodies.forEach((body, i) => {
            const serverId = acks[i]?.serverId;
            if (serverId === undefined) return;
            const own = textOf(body.device_id ?? '');
            const ctx = { userId: account.userId, now, deviceId: own !== '' && own !== 'null' ? own : textOf(deviceId ?? '') };
            const previous = this.servedById(account, table, serverId);
            served.push(servedRecord(table, body, serverId, previous, ctx));
        });
        const kept = this.keep(account, spec.word, served, true);
        if (spec.owner) this.countPhotos(account, spec, kept);
        const uploader = new Set([textOf(deviceId ?? ''), ...kept.map((r) => r.device_id)]);
        uploader.delete('');
        if (kept.length > 0) this.announce(account, spec.word, kept, uploader, spec.event ?? spec.word);
        return kept;
    }

    // The photo count of each entry a photo was kept for: its live photos.
    countPhotos(account, spec, photos) {
        const all = account.changeImages?.[spec.word] ?? [];
        for (const owner of new Set(photos.map((p) => textOf(p[spec.owner])))) {
            const entry = this.servedById(account, spec.book, owner);
            if (!entry) continue;
            const live = all.filter((p) => textOf(p[spec.owner]) === owner && textOf(p.is_deleted) !== '1');
            entry[spec.count] = String(live.length);
        }
    }

    // The photos uploaded for one entry of a book, for its photo list.
    photosOf(account, book, serverId) {
        const spec = Object.values(TABLES).find((s) => s.book === book && s.owner);
        if (!spec || !account) return null;
        const list = (account.changeImages?.[spec.word] ?? []).filter((p) => textOf(p[spec.owner]) === textOf(serverId));
        return list.length > 0 ? list : null;
    }

    // The queued groups of one device (or of the devices not known); a read
    // the app gets with 200 empties that queue.
    take(account, deviceId = '') {
        const queues = this.queuesOf(account.phone);
        const id = queues.has(textOf(deviceId ?? '')) ? textOf(deviceId ?? '') : '';
        const queue = queues.get(id);
        queues.set(id, []);
        return queue;
    }
}

// Every record the account serves for an upload table.
function servedList(account, table) {
    const spec = TABLES[table];
    if (!spec) return [];
    if (spec.list === 'businesses') return [...(account.businesses ?? []), ...(account.userBusinesses ?? [])];
    if (spec.owner) return account.changeImages?.[spec.word] ?? [];
    return Object.values(account.lists[spec.list] ?? {}).flatMap((list) => (Array.isArray(list) ? list : []));
}

function setupChangeRoutes({ rest, accounts, socket, control }) {
    const changes = new ChangeFeed({ accounts, socket });
    rest.routePrefix('GET', '/v2/users/fetchData/', (ctx, { account, rest: id, token }) => {
        if (textOf(account.userId) !== id) {
            sendEnvelope(ctx.res, 401, 'Unauthenticated');
            return;
        }
        sendEnvelope(ctx.res, 200, 'Data fetched successfully', changes.take(account, accounts.state.deviceOfToken(token)));
    }, { account: true });

    control.on('POST', '/change', async (body) => {
        need(isObject(body), 'change wants {word, records, phone?}');
        need(Object.hasOwn(WORD_LISTS, body.word), `change word must be one of ${Object.keys(WORD_LISTS).join(', ')}`);
        need(Array.isArray(body.records), 'change wants records, a list');
        return changes.play(control.accountFor(body.phone), body.word, body.records);
    });
    // A device signed in to the account: a login token handed to it, and its
    // own change-feed queue from now on.
    control.on('POST', '/device-token', (body) => {
        need(isObject(body) && typeof body.deviceId === 'string' && body.deviceId !== '',
            'device-token wants {deviceId, phone?}');
        const account = control.accountFor(body.phone);
        const token = accounts.state.issueLoginToken(account.phone);
        accounts.state.bindTokenDevice(token, body.deviceId);
        changes.addDevice(account.phone, body.deviceId);
        return { ok: true, token };
    });
    // What waits, without taking it: one device's queue (default: the one of
    // tokens that name no device), or every queue by device id.
    control.on('GET', '/changes', (_body, ctx) =>
        changes.queuesOf(control.accountFor(ctx.query.phone).phone).get(ctx.query.device ?? '') ?? []);
    control.on('GET', '/queues', (_body, ctx) =>
        Object.fromEntries(changes.queuesOf(control.accountFor(ctx.query.phone).phone)));
    // The records the account serves, by upload table (default: all).
    control.on('GET', '/served', (_body, ctx) => {
        const account = control.accountFor(ctx.query.phone);
        need(ctx.query.table === undefined || Object.hasOwn(TABLES, ctx.query.table),
            `served table must be one of ${Object.keys(TABLES).join(', ')}`);
        const tables = ctx.query.table === undefined ? Object.keys(TABLES) : [ctx.query.table];
        return Object.fromEntries(tables.map((table) => [table, servedList(account, table)]));
    });
    return changes;
}

module.exports = { setupChangeRoutes, ChangeFeed, WORD_LISTS, servedList };
