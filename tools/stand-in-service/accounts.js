// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
'use strict';

const crypto = require('crypto');
const { isObject, isLosslessNumber, plain } = require('./json');

class SeedError extends Error {}

function need(condition, message) {
    if (!condition) throw new SeedError(message);
}

// A JSON value's text form: numbers as written (every digit), null as "null".
function textOf(value) {
    if (value === null || value === undefined) return 'null';
    if (isLosslessNumber(value)) return value.value;
    if (typeof value === 'string') return value;
    return String(value);
}

// `pageAnswers`: {"<list>": {"<parent>": {"<page>": {code, message?, times?}}}}
// -> the same with `times` a whole number (-1: always).
function checkPageAnswers(answers) {
    need(isObject(answers), 'pageAnswers wants an object of list: {parent: {page: answer}}');
    const out = {};
    for (const [list, parents] of Object.entries(answers)) {
        need(PARENT_LISTS.includes(list), `pageAnswers names no paged list "${list}"`);
        need(isObject(parents), `pageAnswers.${list} wants an object of parent: {page: answer}`);
        out[list] = {};
        for (const [parent, pages] of Object.entries(parents)) {
            need(isObject(pages), `pageAnswers.${list}["${parent}"] wants an object of page: answer`);
            out[list][parent] = {};
            for (const [page, answer] of Object.entries(pages)) {
                need(/^[1-9]\d{0,8}$/.test(page), `pageAnswers.${list}["${parent}"] wants page numbers`);
                need(isObject(answer), 'a page answer wants {code, message?, times?}');
                const code = plain(answer.code);
                need(Number.isInteger(code) && code >= 100 && code < 600, 'a page answer wants a code 100..599');
                need(answer.message === undefined || typeof answer.message === 'string', 'message wants text');
                const times = plain(answer.times ?? 1);
                need(Number.isInteger(times) && times !== 0, 'times wants a whole number, -1 for always');
                out[list][parent][page] = { code, message: answer.message ?? `Error ${code}`, times };
            }
        }
    }
    return out;
}

// Lists of records kept per parent: the seed key and the parent it hangs on.
const PARENT_LISTS = ['clients', 'transactions', 'cash', 'invoices', 'items', 'stock', 'staff',
    'attendance', 'salary'];

const SEED_KEYS = ['phone', 'password', 'userId', 'uuid', 'isMigrated', 'multiDevice', 'pageSize',
    'nextPageHost', 'pageLinks', 'pageAnswers', 'businesses', 'userBusinesses', 'user', 'loginTokens', 'createdAt', 'devices', 'phoneDeviceId', 'approveDevices',
    'syncDevices',
    ...PARENT_LISTS];

const DEFAULT_CREATED_AT = '2023-03-14 09:30:00';
const DEFAULT_PHONE_DEVICE_ID = 'e3b0c44298fc1c14';

function pad(n, width = 2) {
    return String(n).padStart(width, '0');
}

// Local time as "yyyy-MM-dd HH:mm:ss", the form the device list keeps.
function localDateTime(date = new Date()) {
    return `${date.getFullYear()}-${pad(date.getMonth() + 1)}-${pad(date.getDate())} `
        + `${pad(date.getHours())}:${pad(date.getMinutes())}:${pad(date.getSeconds())}`;
}

// An 18-digit offline id: microseconds since the epoch and six random figures.
function newOfflineId() {
    const micros = BigInt(Date.now()) * 1000n + BigInt(crypto.randomInt(1000));
    const tail = 100000 + crypto.randomInt(900000);
    return (micros.toString() + String(tail)).slice(0, 18);
}

function randomAlnum(length) {
    const chars = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789';
    const bytes = crypto.randomBytes(length);
    let out = '';
    for (let i = 0; i < length; i++) out += chars[bytes[i] % chars.length];
    return out;
}

// The nodes other devices of a multi-device account keep in the device list:
// the phone and a second desktop, both active an hour ago.
function otherActiveDevices(phoneDeviceId) {
    const anHourAgo = localDateTime(new Date(Date.now() - 3600 * 1000));
    const created = '2023-03-14 09:31:12';
    return {
        [newOfflineId()]: {
            token: 'fcm-' + randomAlnum(24), date_time: anHourAgo, pst_sync: '', app: '4.0.0',
            deviceId: phoneDeviceId, model: 'SM-A515F', brand: 'samsung', manufacturer: 'samsung',
            platform: '1', os_ver: '13', backup: '', create_date: created, activity_date: anHourAgo,
            backup_date: anHourAgo, login_date: created, db: 'SQL', access: 'rwd',
        },
        [newOfflineId()]: {
            token: '', date_time: anHourAgo, pst_sync: '', app: '4.0.0',
            deviceId: '4c9184f37cff01bcdc32dc486ec36961', model: 'Windows 10 Pro', brand: 'Windows 10 Pro',
            manufacturer: 'SHOP-PC-2', platform: '4', os_ver: '19045', backup: '0/0',
            create_date: '2024-01-08 17:02:40', activity_date: anHourAgo, backup_date: anHourAgo,
            login_date: '2024-01-08 17:02:40', db: 'SQL', access: 'rw',
        },
    };
}

// The accounts the service knows: what they sign in with, what the downloads
// serve, the QR ids handed out and scanned, and the device records posted.
class Accounts {
    constructor({ state, rtdb }) {
        this.state = state;
        this.rtdb = rtdb;
        this.reset();
    }

    reset() {
        this.byPhone = new Map(); // phone -> account, oldest seeded first
        this.qrIssued = []; // QR ids handed out, oldest first
        this.qrScans = new Map(); // QR id -> {phone, number, deviceId, used}
        this.nextDeviceServerId = 9001;
    }

    // What a state file keeps: the accounts as stored, the QR ids and scans.
    durable() {
        return {
            accounts: [...this.byPhone.values()].map((a) => ({ ...a, approved: [...a.approved] })),
            qrIssued: this.qrIssued,
            qrScans: [...this.qrScans.entries()],
            nextDeviceServerId: this.nextDeviceServerId,
        };
    }

    restore(saved) {
        this.reset();
        for (const account of saved.accounts ?? []) {
            // Counters come back as plain numbers, ids keep every digit.
            const deviceRecords = (account.deviceRecords ?? []).map((r) =>
                ({ ...r, serverId: plain(r.serverId), updates: plain(r.updates) }));
            this.byPhone.set(account.phone, {
                ...account, pageSize: plain(account.pageSize), deviceRecords,
                approved: new Set(account.approved ?? []),
            });
        }
        this.qrIssued = saved.qrIssued ?? [];
        this.qrScans = new Map(saved.qrScans ?? []);
        this.nextDeviceServerId = plain(saved.nextDeviceServerId ?? this.nextDeviceServerId);
    }

    // Checks a seed and stores the account, replacing one with the same phone.
    // Returns the account.
    seed(body) {
        need(isObject(body), 'account wants an object');
        const unknown = Object.keys(body).filter((k) => !SEED_KEYS.includes(k));
        need(unknown.length === 0, `unknown account keys: ${unknown.join(', ')}`);
        const phone = body.phone;
        need(typeof phone === 'string' && /^\d{4,20}$/.test(phone), 'account phone wants digits as text');
        need(body.password === undefined || typeof body.password === 'string', 'password wants text');
        need(body.userId !== undefined && /^\d+$/.test(textOf(body.userId)),
            'account wants userId, a whole number');
        need(body.uuid === undefined || typeof body.uuid === 'string', 'uuid wants text');
        for (const flag of ['isMigrated', 'multiDevice']) {
            need(body[flag] === undefined || typeof body[flag] === 'boolean', `${flag} wants true or false`);
        }
        const pageSize = plain(body.pageSize ?? 50);
        need(Number.isInteger(pageSize) && pageSize >= 1, 'pageSize wants a whole number >= 1');
        if (body.nextPageHost !== undefined) {
            let ok = false;
            try {
                const url = new URL(String(body.nextPageHost));
                ok = url.pathname === '/' && url.search === '' && /^https?:$/.test(url.protocol);
            } catch {
                ok = false;
            }
            need(ok, 'nextPageHost wants a bare origin such as "http://other.example:1"');
        }
        const pageLinks = body.pageLinks ?? {};
        need(isObject(pageLinks) && Object.entries(pageLinks).every(([from, to]) =>
            /^[1-9]\d{0,8}$/.test(from) && Number.isInteger(plain(to)) && plain(to) >= 1),
        'pageLinks wants an object of page number: the page its next link names');
        need(body.businesses === undefined || Array.isArray(body.businesses), 'businesses wants a list');
        need(body.userBusinesses === undefined || Array.isArray(body.userBusinesses), 'userBusinesses wants a list');
        const pageAnswers = checkPageAnswers(body.pageAnswers ?? {});
        for (const key of PARENT_LISTS) {
            const lists = body[key];
            if (lists === undefined) continue;
            need(isObject(lists), `${key} wants an object of parent server id: list`);
            for (const [parent, list] of Object.entries(lists)) {
                need(Array.isArray(list), `${key}["${parent}"] wants a list`);
            }
        }
        need(body.user === undefined || isObject(body.user), 'user wants an object');
        need(body.loginTokens === undefined || (Array.isArray(body.loginTokens)
            && body.loginTokens.every((t) => typeof t === 'string' && t !== '')),
        'loginTokens wants non-empty texts');
        need(body.createdAt === undefined || body.createdAt === null || typeof body.createdAt === 'string',
            'createdAt wants text or null');
        need(body.devices === undefined || isObject(body.devices), 'devices wants an object of key: node');
        need(body.approveDevices === undefined || (typeof body.approveDevices === 'string'
            && /^[a-z]+$/.test(body.approveDevices)), 'approveDevices wants rights such as "rwd"');
        need(body.syncDevices === undefined || typeof body.syncDevices === 'boolean', 'syncDevices wants true or false');
        need(body.phoneDeviceId === undefined || (typeof body.phoneDeviceId === 'string' && body.phoneDeviceId),
            'phoneDeviceId wants text');

        const account = {
            phone,
            password: body.password ?? null,
            userId: body.userId,
            uuid: body.uuid ?? `u-${textOf(body.userId)}`,
            isMigrated: body.isMigrated ?? true,
            multiDevice: body.multiDevice ?? false,
            pageSize,
            nextPageHost: body.nextPageHost ? String(body.nextPageHost).replace(/\/$/, '') : '',
            pageLinks: Object.fromEntries(Object.entries(pageLinks).map(([from, to]) => [from, plain(to)])),
            businesses: body.businesses,
            userBusinesses: body.userBusinesses,
            pageAnswers,
            lists: Object.fromEntries(PARENT_LISTS.map((k) => [k, body[k] ?? {}])),
            user: body.user,
            phoneDeviceId: body.phoneDeviceId ?? DEFAULT_PHONE_DEVICE_ID,
            approveDevices: body.approveDevices ?? '',
            syncDevices: body.syncDevices ?? false,
            approved: new Set(), // device node keys the phone has approved
            deviceRecords: [],
        };

        if (this.byPhone.has(phone)) this.remove(phone);
        this.byPhone.set(phone, account);
        for (const token of body.loginTokens ?? []) this.state.bindLoginToken(token, phone);

        const createdAt = body.createdAt === undefined ? DEFAULT_CREATED_AT : body.createdAt;
        let devices = body.devices;
        if (devices === undefined && account.multiDevice) devices = otherActiveDevices(account.phoneDeviceId);
        const userNode = {};
        if (createdAt !== null) userNode.created_at = createdAt;
        if (devices !== undefined) userNode.Devices = devices;
        this.rtdb.set(['Users', phone], userNode);
        return account;
    }

    // The phone of an account with `approveDevices` grants those rights to
    // each new desktop node in its device list once, as soon as it appears;
    // with `syncDevices` it switches the node's sync on at the same moment.
    afterClientWrite(segs) {
        if (segs[0] !== 'Users' || segs.length < 2) return;
        const account = this.get(segs[1]);
        if (!account || (!account.approveDevices && !account.syncDevices)) return;
        const devices = this.rtdb.get(['Users', account.phone, 'Devices']);
        if (!isObject(devices)) return;
        for (const [key, node] of Object.entries(devices)) {
            if (!isObject(node) || account.approved.has(key) || textOf(node.platform) !== '4') continue;
            if (node.access !== undefined && node.access !== 'r') continue;
            account.approved.add(key);
            if (account.approveDevices) this.rtdb.set(['Users', account.phone, 'Devices', key, 'access'], account.approveDevices);
            if (account.syncDevices) this.rtdb.set(['Users', account.phone, 'Devices', key, 'sync'], true);
        }
    }

    remove(phone) {
        this.byPhone.delete(phone);
        this.onRemove?.(phone);
        this.state.forgetAccountTokens(phone);
        this.rtdb.remove(['Users', phone]);
    }

    get(phone) {
        return this.byPhone.get(phone) ?? null;
    }

    newest() {
        let last = null;
        for (const account of this.byPhone.values()) last = account;
        return last;
    }

    byToken(token) {
        const phone = this.state.accountOfToken(token);
        return phone ? this.get(phone) : null;
    }

    byUserId(id) {
        for (const account of this.byPhone.values()) {
            if (textOf(account.userId) === id) return account;
        }
        return null;
    }

    summary(account) {
        return {
            phone: account.phone,
            userId: account.userId,
            uuid: account.uuid,
            isMigrated: account.isMigrated,
            businesses: account.businesses === undefined ? null : account.businesses.length,
            lastExchange: account.lastExchange ?? null,
            deviceRecords: account.deviceRecords.length,
        };
    }

    // --- QR login ---

    // At most 42 bytes: the screen draws it as a small QR code.
    makeQrId() {
        return Date.now().toString(36) + randomAlnum(24);
    }

    issueQrId() {
        const id = this.makeQrId();
        this.qrIssued.push(id);
        return id;
    }

    newestQrId() {
        return this.qrIssued.length ? this.qrIssued[this.qrIssued.length - 1] : '';
    }

    // The phone of `account` scans `qrId`; the exchange then accepts that id
    // once, for that phone and the phone's device id.
    recordScan(qrId, account, deviceId, number) {
        this.qrScans.set(qrId, { phone: account.phone, number, deviceId, used: false });
    }

    qrSnapshot() {
        return {
            issued: this.qrIssued,
            scanned: [...this.qrScans.entries()].map(([qrId, scan]) => ({ qrId, ...scan })),
        };
    }

    // --- token exchange ---

    // The custom token the exchange hands out: JWT-shaped like the real one,
    // its `uid` claim the account's Firebase user.
    customTokenFor(account) {
        const now = Math.floor(Date.now() / 1000);
        const enc = (v) => Buffer.from(JSON.stringify(v)).toString('base64url');
        const claims = {
            iss: 'standin-service@tolvarane-standin.iam.example',
            sub: 'standin-service@tolvarane-standin.iam.example',
            aud: 'https://identitytoolkit.googleapis.com/google.identity.identitytoolkit.v1.IdentityToolkit',
            iat: now,
            exp: now + 3600,
            uid: account.uuid,
        };
        return enc({ alg: 'RS256', typ: 'JWT' }) + '.' + enc(claims) + '.' + crypto.randomBytes(32).toString('base64url');
    }

    // --- device records ---

    // Stores the posted device objects; each keeps its server id (found by
    // `serverId`, else by `offline_id`, else new). Yields the answer's `data`.
    saveDeviceRecords(account, records) {
        const data = [];
        for (const record of records) {
            const serverIdText = textOf(record.serverId);
            const offlineText = textOf(record.offline_id);
            let stored = account.deviceRecords.find((r) => serverIdText !== '' && String(r.serverId) === serverIdText)
                ?? account.deviceRecords.find((r) => offlineText !== 'null' && textOf(r.record.offline_id) === offlineText);
            if (stored) {
                stored.record = record;
                stored.updates += 1;
                stored.at = new Date().toISOString();
            } else {
                stored = { serverId: this.nextDeviceServerId++, record, updates: 0, at: new Date().toISOString() };
                account.deviceRecords.push(stored);
            }
            data.push({ serverId: stored.serverId, offline_id: record.offline_id ?? null });
        }
        return data;
    }
}

module.exports = { Accounts, SeedError, textOf, localDateTime, newOfflineId, PARENT_LISTS };
