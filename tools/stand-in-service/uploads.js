// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
'use strict';

const { sendEnvelope, sendJson } = require('./envelope');
const { isObject, plain } = require('./json');
const { textOf } = require('./accounts');
const { servedList } = require('./changes');

// The fourteen bulk upload paths of REST v1, by the table name the control
// interface uses.
const UPLOAD_PATHS = {
    business: '/v1/business/bulkCreateUpdateBusiness',
    clients: '/v1/clients/bulkCreateUpdateClient',
    transactions: '/v1/transactions/bulkCreateUpdateTransaction',
    cash: '/v1/cash-register/bulkCreateUpdateCashRegister',
    invoices: '/v1/invoices/bulkCreateUpdateInvoice',
    items: '/v1/inventory/bulkCreateUpdateInventory',
    stock: '/v1/stock/bulkCreateUpdateStock',
    staff: '/v1/staff/bulkCreateUpdateStaff',
    attendance: '/v1/attendance/bulkCreateUpdateAttendance',
    salary: '/v1/salary/bulkCreateUpdateSalary',
    transactionImages: '/v1/transactions/createUpdateTransactionImages',
    cashImages: '/v1/cash-register/createUpdateCashRegisterImages',
    invoiceImages: '/v1/invoices/createUpdateInvoiceImages',
    stockImages: '/v1/stock/createUpdateStockImages',
};
const PHOTO_UPLOAD_PATH = '/web/api/save-transaction-images';

// File and text parts of a multipart body: [{name, filename?, bytes}].
function multipartParts(contentType, raw) {
    const match = /^multipart\/form-data\s*;.*boundary=(?:"([^"]+)"|([^;\s]+))/i.exec(String(contentType ?? ''));
    if (!match) return null;
    const boundary = Buffer.from('--' + (match[1] ?? match[2]), 'latin1');
    const parts = [];
    let at = raw.indexOf(boundary);
    while (at >= 0) {
        const start = at + boundary.length;
        if (raw.slice(start, start + 2).toString('latin1') === '--') break;
        const next = raw.indexOf(boundary, start);
        if (next < 0) return null;
        const chunk = raw.slice(start + 2, next - 2); // past CRLF, before CRLF
        const headEnd = chunk.indexOf('\r\n\r\n');
        if (headEnd < 0) return null;
        const head = chunk.slice(0, headEnd).toString('utf8');
        const name = /\bname="([^"]*)"/i.exec(head);
        const filename = /\bfilename="([^"]*)"/i.exec(head);
        parts.push({ name: name ? name[1] : '', filename: filename ? filename[1] : undefined, bytes: chunk.slice(headEnd + 4) });
        at = next;
    }
    return parts;
}

// What the service keeps of uploads: per account and table, each posted object
// under its offline id, with one stable server id per offline id.
class UploadStore {
    constructor() {
        this.reset();
    }

    reset() {
        this.tables = new Map();     // phone -> Map(table -> Map(offline_id -> entry))
        this.behaviours = [];        // scripted answers, oldest first
        this.photoFiles = [];        // multipart uploads, oldest first
        this.nextServerId = 5000001;
    }

    // What the state file keeps: the stored rows and the server-id counter,
    // so a restarted service still knows every offline id it acknowledged.
    durable() {
        const tables = {};
        for (const [phone, account] of this.tables) {
            tables[phone] = {};
            for (const [table, rows] of account) tables[phone][table] = [...rows.values()];
        }
        const photoFiles = this.photoFiles.map((f) => ({
            ...f, base64: this.photos?.objects.get(f.objectPath)?.body.toString('base64') ?? '',
        }));
        return { nextServerId: this.nextServerId, tables, photoFiles };
    }

    restore(saved) {
        this.reset();
        const next = plain(saved.nextServerId);
        if (Number.isInteger(next) && next > 0) this.nextServerId = next;
        for (const file of Array.isArray(saved.photoFiles) ? saved.photoFiles : []) {
            if (!isObject(file) || typeof file.objectPath !== 'string') continue;
            const { base64, ...kept } = file;
            this.photoFiles.push({ ...kept, size: plain(kept.size) });
            this.photos?.setObject(file.objectPath, { body: Buffer.from(String(base64 ?? ''), 'base64'), contentType: 'image/jpeg' });
        }
        for (const [phone, account] of Object.entries(isObject(saved.tables) ? saved.tables : {})) {
            for (const [table, rows] of Object.entries(isObject(account) ? account : {})) {
                const stored = this.tableOf(phone, table);
                for (const entry of Array.isArray(rows) ? rows : []) {
                    if (isObject(entry)) stored.set(textOf(entry.offline_id), { ...entry, serverId: plain(entry.serverId), writes: plain(entry.writes) });
                }
            }
        }
    }

    tableOf(phone, table) {
        if (!this.tables.has(phone)) this.tables.set(phone, new Map());
        const account = this.tables.get(phone);
        if (!account.has(table)) account.set(table, new Map());
        return account.get(table);
    }

    // `known` (optional): the account's server records of this table, so a
    // record the service already serves keeps its server id when uploaded.
    store(phone, table, records, known = []) {
        const stored = this.tableOf(phone, table);
        const acks = [];
        for (const record of records) {
            const offlineId = textOf(record.offline_id);
            let entry = stored.get(offlineId);
            if (!entry) {
                const serverId = knownServerId(known, record) ?? this.nextServerId++;
                entry = { offline_id: offlineId, serverId, writes: 0, record: null };
                stored.set(offlineId, entry);
            }
            entry.writes += 1;
            entry.record = record;
            acks.push({ serverId: entry.serverId, offline_id: record.offline_id });
        }
        return acks;
    }

    // The oldest behaviour for this path, counting one use.
    takeBehaviour(path) {
        const index = this.behaviours.findIndex((b) => b.path === path);
        if (index < 0) return null;
        const behaviour = this.behaviours[index];
        behaviour.times -= 1;
        if (behaviour.times <= 0) this.behaviours.splice(index, 1);
        return behaviour;
    }

    snapshot(phone, table) {
        const account = this.tables.get(phone) ?? new Map();
        const out = {};
        for (const [name, rows] of account) {
            if (table && name !== table) continue;
            out[name] = [...rows.values()];
        }
        return out;
    }
}

// The id of the served record this upload is: the same offline id, or the
// server id the upload names. Undefined for a record the service never saw.
function knownServerId(known, record) {
    const offlineId = textOf(record.offline_id);
    const named = textOf(record.serverId);
    const hasName = named !== 'null' && named !== '';
    const hasOfflineId = offlineId !== 'null' && offlineId !== '';
    const match = known.find((r) => r.id !== undefined && r.id !== null
        && ((hasOfflineId && textOf(r.offline_id) === offlineId) || (hasName && textOf(r.id) === named)));
    if (!match) return undefined;
    const id = Number(textOf(match.id));
    return Number.isSafeInteger(id) && id > 0 ? id : undefined;
}

// Runs `answer` as the behaviour says: before or after storing, late, or not
// at all (the connection dropped).
function play(ctx, behaviour, storeNow, answer) {
    const afterStore = behaviour?.afterStore ?? true;
    const finish = () => {
        if (!afterStore) storeNow();
        if (behaviour?.drop) {
            ctx.req.socket.destroy();
            return;
        }
        answer();
    };
    if (afterStore) storeNow();
    if (behaviour?.delayMs > 0) setTimeout(finish, behaviour.delayMs);
    else finish();
}

function setupUploadRoutes({ rest, uploads, photos }) {
    uploads.photos = photos;
    for (const [table, path] of Object.entries(UPLOAD_PATHS)) {
        rest.route('POST', path, (ctx, { account, token }) => {
            const body = ctx.json;
            if (!Array.isArray(body) || !body.every(isObject)) {
                sendEnvelope(ctx.res, 422, 'The given data was invalid.');
                return;
            }
            const behaviour = uploads.takeBehaviour(table);
            const code = behaviour?.code ?? 200;
            let acks = [];
            const storeNow = () => {
                if (code !== 200 || behaviour?.noStore) return;
                acks = uploads.store(account.phone, table, body, servedList(account, table).filter(isObject));
                uploads.onAccepted?.(account, table, body, acks, token);
            };
            play(ctx, behaviour, storeNow, () => {
                const omit = new Set((behaviour?.omit ?? []).map(textOf));
                const data = code === 200 ? acks.filter((a) => !omit.has(textOf(a.offline_id))) : [];
                const answerCode = behaviour?.codeAsText ? String(code) : code;
                const message = code === 200 ? 'Data saved successfully' : 'Error';
                sendJson(ctx.res, code >= 100 && code < 600 ? code : 200,
                    [{ code: answerCode, message, data }]);
            });
        }, { account: true });
    }

    // The photo files: no credential, the account's phone as a field.
    rest.route('POST', PHOTO_UPLOAD_PATH, (ctx) => {
        const parts = multipartParts(ctx.headers['content-type'], ctx.raw);
        if (!parts) {
            sendJson(ctx.res, 422, { code: 422, message: 'multipart expected', data: [] });
            return;
        }
        const behaviour = uploads.takeBehaviour('photos');
        const code = behaviour?.code ?? 200;
        const phone = parts.find((p) => p.name === 'phone' && p.filename === undefined)?.bytes.toString('utf8') ?? '';
        const files = parts.filter((p) => p.filename !== undefined);
        const urls = [];
        const storeNow = () => {
            if (code !== 200) return;
            for (const file of files) {
                const objectPath = `uploads/${uploads.photoFiles.length + 1}-${file.filename}`;
                photos.setObject(objectPath, { body: file.bytes, contentType: 'image/jpeg' });
                uploads.photoFiles.push({ phone, field: file.name, filename: file.filename, size: file.bytes.length, objectPath });
                const origin = rest.base ? rest.base.replace(/\/+$/, '') : `http://${ctx.headers.host}`;
                urls.push(`${origin}/storage/o/${encodeURIComponent(objectPath)}?alt=media`);
            }
        };
        play(ctx, behaviour, storeNow, () => {
            const status = behaviour?.status ?? 200;
            sendJson(ctx.res, status, { code, data: behaviour?.emptyData ? [] : urls });
        });
    });
}

module.exports = { UploadStore, setupUploadRoutes, UPLOAD_PATHS, PHOTO_UPLOAD_PATH };
