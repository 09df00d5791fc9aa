// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
'use strict';

const { isObject } = require('./json');
const { sendEnvelope } = require('./envelope');
const { textOf, SeedError } = require('./accounts');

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

// Another device's changes: kept in the account's server data, queued for
// the change feed, and announced to the account's sockets.
class ChangeFeed {
    constructor({ accounts, socket }) {
        this.accounts = accounts;
        this.socket = socket;
        this.reset();
    }

    reset() {
        this.queues = new Map(); // phone -> [group objects], oldest first
    }

    keep(account, word, records) {
        const listName = WORD_LISTS[word];
        if (listName === 'businesses') {
            account.businesses ??= [];
            for (const record of records) upsert(account.businesses, record);
            return;
        }
        if (listName === null) {
            account.changeImages ??= {};
            account.changeImages[word] ??= [];
            for (const record of records) upsert(account.changeImages[word], record);
            return;
        }
        const lists = account.lists[listName];
        for (const record of records) {
            const parent = parentOf(account, listName, record);
            if (parent === null) continue;
            lists[parent] ??= [];
            upsert(lists[parent], record);
        }
    }

    // {word, records, phone?} -> what was done.
    async play(account, word, records) {
        this.keep(account, word, records);
        const queue = this.queues.get(account.phone) ?? [];
        queue.push({ [word]: records });
        this.queues.set(account.phone, queue);
        const event = `zqapis_database_private-tolvarane-apis-${textOf(account.userId)}:CreateUpdate${word}Event`;
        const reached = await this.socket.emit(event, { data: records }, `account:${account.phone}`);
        return { ok: true, event, reached, queued: queue.length };
    }

    // The queued groups; a read the app gets with 200 empties the queue.
    take(account) {
        const queue = this.queues.get(account.phone) ?? [];
        this.queues.delete(account.phone);
        return queue;
    }
}

function setupChangeRoutes({ rest, accounts, socket, control }) {
    const changes = new ChangeFeed({ accounts, socket });
    rest.routePrefix('GET', '/v2/users/fetchData/', (ctx, { account, rest: id }) => {
        if (textOf(account.userId) !== id) {
            sendEnvelope(ctx.res, 401, 'Unauthenticated');
            return;
        }
        sendEnvelope(ctx.res, 200, 'Data fetched successfully', changes.take(account));
    }, { account: true });

    control.on('POST', '/change', async (body) => {
        need(isObject(body), 'change wants {word, records, phone?}');
        need(Object.hasOwn(WORD_LISTS, body.word), `change word must be one of ${Object.keys(WORD_LISTS).join(', ')}`);
        need(Array.isArray(body.records), 'change wants records, a list');
        return changes.play(control.accountFor(body.phone), body.word, body.records);
    });
    control.on('GET', '/changes', (_body, ctx) => changes.queues.get(control.accountFor(ctx.query.phone).phone) ?? []);
    return changes;
}

module.exports = { setupChangeRoutes, ChangeFeed, WORD_LISTS };
