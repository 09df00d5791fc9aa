// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
'use strict';

const { tryParseJson, toJson, plain, isObject } = require('./json');
const { sendJson } = require('./envelope');
const { SeedError, textOf } = require('./accounts');
const { SAMPLE_JPEG, BOOKS } = require('./photos');

class ControlError extends Error {}

function need(condition, message) {
    if (!condition) throw new ControlError(message);
}

// The test-facing side door under /__control: JSON in, JSON out.
class Control {
    constructor({ state, rtdb, firebase, socket, pusher, accounts, photos, uploads, applyStartupSeed }) {
        this.state = state;
        this.uploads = uploads;
        this.photos = photos;
        this.accounts = accounts;
        this.rtdb = rtdb;
        this.firebase = firebase;
        this.socket = socket;
        this.pusher = pusher;
        this.applyStartupSeed = applyStartupSeed;
        this.routes = new Map();
        this.setupRoutes();
    }

    on(method, path, handler) {
        this.routes.set(`${method} /__control${path}`, handler);
    }

    async handle(ctx) {
        const handler = this.routes.get(`${ctx.method} ${ctx.path}`);
        if (!handler) {
            sendJson(ctx.res, 404, { ok: false, error: `no control route ${ctx.method} ${ctx.path}` });
            return;
        }
        const body = tryParseJson(ctx.text);
        if (ctx.text.trim() !== '' && body === undefined) {
            sendJson(ctx.res, 400, { ok: false, error: 'body is not JSON' });
            return;
        }
        try {
            const result = await handler(body ?? {}, ctx);
            sendJson(ctx.res, 200, result === undefined ? { ok: true } : result);
        } catch (err) {
            const status = err instanceof ControlError || err instanceof SeedError ? 400 : 500;
            sendJson(ctx.res, status, { ok: false, error: String(err.message ?? err) });
        }
    }

    reset() {
        this.state.reset();
        this.rtdb.reset();
        this.firebase.reset();
        this.socket.reset();
        this.accounts.reset();
        this.photos?.reset();
        this.uploads?.reset();
        this.changes?.reset();
        this.otp?.reset();
        this.applyStartupSeed();
    }

    seed(body) {
        need(isObject(body), 'seed wants an object');
        const known = ['loginTokens', 'rtdb', 'rtdbRequireAuth', 'customTokens', 'revokeOnRefresh'];
        const unknown = Object.keys(body).filter((k) => !known.includes(k));
        need(unknown.length === 0, `unknown seed keys: ${unknown.join(', ')}`);
        for (const token of body.loginTokens ?? []) {
            need(typeof token === 'string' && token !== '', 'loginTokens wants non-empty texts');
            this.state.addLoginToken(token);
        }
        if (body.rtdb !== undefined) {
            need(isObject(body.rtdb), 'rtdb wants an object of path: value');
            for (const [path, value] of Object.entries(body.rtdb)) this.rtdb.set(path, value);
        }
        for (const prefix of body.rtdbRequireAuth ?? []) this.rtdb.requireAuth(String(prefix));
        if (body.customTokens !== undefined) {
            need(isObject(body.customTokens), 'customTokens wants an object of token: uid');
            for (const [token, uid] of Object.entries(body.customTokens)) {
                this.firebase.seedCustomToken(token, String(uid));
            }
        }
        if (body.revokeOnRefresh !== undefined) this.state.revokeOnRefresh = Boolean(body.revokeOnRefresh);
    }

    // A scripted answer of one bulk upload table (or 'photos', the photo files).
    behave(body) {
        const { UPLOAD_PATHS } = require('./uploads');
        need(isObject(body), 'behave wants an object');
        const known = ['path', 'omit', 'code', 'codeAsText', 'delayMs', 'drop', 'afterStore', 'noStore', 'times', 'status', 'emptyData'];
        const unknown = Object.keys(body).filter((k) => !known.includes(k));
        need(unknown.length === 0, `unknown behave keys: ${unknown.join(', ')}`);
        need(body.path === 'photos' || Object.hasOwn(UPLOAD_PATHS, body.path), `behave path must be one of ${Object.keys(UPLOAD_PATHS).join(', ')}, photos`);
        // Bodies are parsed losslessly: numbers arrive as their own kind.
        body = { ...body };
        for (const key of ['code', 'delayMs', 'times', 'status']) {
            if (body[key] !== undefined && typeof body[key] !== 'number') body[key] = Number(textOf(body[key]));
        }
        const times = body.times ?? 1;
        need(Number.isInteger(times) && times >= 1, 'behave times must be a whole number >= 1');
        need(body.omit === undefined || Array.isArray(body.omit), 'behave omit wants a list');
        need(body.code === undefined || Number.isInteger(body.code), 'behave code must be a whole number');
        need(body.delayMs === undefined || (Number.isFinite(body.delayMs) && body.delayMs >= 0), 'behave delayMs must be >= 0');
        this.uploads.behaviours.push({ ...body, times });
    }

    script(body) {
        need(isObject(body), 'script wants an object');
        const path = body.path;
        need(typeof path === 'string' && path.startsWith('/'), 'script needs a path starting with "/"');
        need(!path.includes('?'), 'script path takes no query');
        const status = plain(body.status ?? 200);
        need(Number.isInteger(status) && status >= 100 && status < 600, 'script status must be 100..599');
        const times = plain(body.times ?? 1);
        need(Number.isInteger(times), 'script times must be a whole number');
        const delayMs = plain(body.delayMs ?? 0);
        need(Number.isFinite(delayMs) && delayMs >= 0, 'script delayMs must be >= 0');
        const trickleMs = plain(body.trickleMs ?? 0);
        need(Number.isFinite(trickleMs) && trickleMs >= 0, 'script trickleMs must be >= 0');
        let scriptBody = body.body ?? '';
        if (typeof scriptBody !== 'string') scriptBody = toJson(scriptBody);
        this.state.addScript({
            method: String(body.method ?? '*').toUpperCase(),
            path,
            status,
            body: scriptBody,
            contentType: body.contentType ?? 'application/json',
            headers: isObject(body.headers) ? body.headers : {},
            delayMs,
            trickleMs,
            drop: Boolean(body.drop),
            times: times > 0 ? times : -1,
        });
    }

    accountFor(phone) {
        if (phone === undefined || phone === null || phone === '') {
            const newest = this.accounts.newest();
            need(newest, 'no account is seeded');
            return newest;
        }
        const account = this.accounts.get(textOf(phone));
        need(account, `no account with phone ${textOf(phone)}`);
        return account;
    }

    // Plays the phone application scanning the QR code on screen: the
    // service's QR login event on the QR id's channel.
    async scanQr(body) {
        need(isObject(body), 'scan wants an object');
        const account = this.accountFor(body.phone);
        const qrId = body.qrId === undefined || body.qrId === null ? this.accounts.newestQrId() : textOf(body.qrId);
        need(qrId !== '', 'no QR id has been handed out yet (GET /webapp/api/getQrId)');
        const deviceId = body.deviceId === undefined ? account.phoneDeviceId : textOf(body.deviceId);
        const number = body.number === undefined ? '+' + account.phone : textOf(body.number);
        const waitMs = plain(body.waitMs ?? 0);
        need(Number.isFinite(waitMs) && waitMs >= 0 && waitMs <= 60000, 'waitMs wants 0..60000');
        const channel = 'unique-qr_' + qrId;
        if (waitMs > 0) await this.pusher.waitForSubscriber(channel, waitMs);
        this.accounts.recordScan(qrId, account, deviceId, number);
        const data = { number, qr_id: qrId, generated_qr_id: this.accounts.makeQrId(), device_id: deviceId };
        const event = 'App\\Events\\QrLogin';
        const reached = this.pusher.trigger(channel, event, toJson(data));
        return { ok: true, qrId, channel, event, reached, data };
    }

    setupRoutes() {
        this.on('POST', '/account', (body) => {
            const account = this.accounts.seed(body);
            return { ok: true, phone: account.phone, loginToken: this.state.issueLoginToken(account.phone) };
        });
        this.on('POST', '/account/remove', (body) => {
            need(isObject(body) && typeof body.phone === 'string', 'remove wants {phone}');
            const known = this.accounts.get(body.phone) !== null;
            if (known) this.accounts.remove(body.phone);
            return { ok: true, removed: known };
        });
        this.on('GET', '/accounts', () => [...this.accounts.byPhone.values()].map((a) => this.accounts.summary(a)));
        this.on('GET', '/device-records', (_body, ctx) => this.accountFor(ctx.query.phone).deviceRecords);
        this.on('GET', '/qr', () => this.accounts.qrSnapshot());
        this.on('POST', '/qr/scan', (body) => this.scanQr(body));

        // Entry photos: {serverId, records, code?, book?} and
        // {path, status?, sample? | bodyBase64? | body?, contentType?}.
        this.on('POST', '/photos/list', (body) => {
            need(isObject(body) && body.serverId !== undefined, 'photos/list wants {serverId, records}');
            need(body.records === undefined || Array.isArray(body.records), 'records wants an array');
            const code = plain(body.code ?? 200);
            need(Number.isInteger(code), 'code must be a whole number');
            const book = body.book ?? 'transactions';
            need(BOOKS.includes(book), `book must be one of ${BOOKS.join(', ')}`);
            this.photos.setList(textOf(body.serverId), body.records ?? [], code, book);
        });
        this.on('POST', '/photos/object', (body) => {
            need(isObject(body) && typeof body.path === 'string' && body.path !== '', 'photos/object wants {path}');
            const status = plain(body.status ?? 200);
            need(Number.isInteger(status) && status >= 100 && status < 600, 'status must be 100..599');
            const sample = body.sample === true;
            const bytes = sample ? SAMPLE_JPEG
                : typeof body.bodyBase64 === 'string' ? Buffer.from(body.bodyBase64, 'base64')
                    : Buffer.from(String(body.body ?? ''), 'utf8');
            const contentType = body.contentType ?? (sample ? 'image/jpeg' : 'image/png');
            this.photos.setObject(body.path, { status, body: bytes, contentType });
        });

        // The businesses the business list's refresh is answered with.
        this.on('POST', '/businesses', (body) => {
            need(isObject(body) && Array.isArray(body.records), 'businesses wants {phone?, records}');
            this.accountFor(body.phone).userBusinesses = body.records;
        });
        // The failure records the app sent to the log endpoint, oldest first.
        this.on('GET', '/logs', () => this.state.requestsUnder('/logs/api-logs').map((r) => r.json ?? r.body));

        this.on('GET', '/uploads', (_body, ctx) =>
            this.uploads.snapshot(this.accountFor(ctx.query.phone).phone, ctx.query.table));
        this.on('POST', '/uploads/behave', (body) => this.behave(body));
        this.on('GET', '/uploads/photos', () => this.uploads.photoFiles);
        this.on('GET', '/ping', () => ({ ok: true }));
        this.on('POST', '/reset', () => this.reset());
        this.on('POST', '/seed', (body) => this.seed(body));

        this.on('POST', '/script', (body) => this.script(body));
        this.on('GET', '/scripts', () => this.state.scripts);
        this.on('POST', '/scripts/clear', () => {
            this.state.scripts = [];
        });

        this.on('GET', '/requests', (_body, ctx) => this.state.requestsUnder(ctx.query.prefix ?? ''));
        this.on('POST', '/requests/clear', () => {
            this.state.requests = [];
        });

        this.on('POST', '/login-tokens/revoke', (body) => {
            need(typeof body.token === 'string', 'revoke wants {token}');
            return { ok: true, revoked: this.state.revokeLoginToken(body.token) };
        });
        this.on('GET', '/login-tokens', () => [...this.state.loginTokens]);

        this.on('POST', '/emit', async (body) => {
            need(typeof body.event === 'string' && body.event !== '', 'emit wants {event, data, room?}');
            const room = body.room === undefined || body.room === null ? '' : String(body.room);
            return { ok: true, reached: await this.socket.emit(body.event, body.data ?? null, room) };
        });
        this.on('GET', '/socket/clients', () => this.socket.clients());
        this.on('GET', '/socket/events', () => this.socket.events);
        this.on('POST', '/socket/ask', async (body) => {
            need(typeof body.event === 'string' && body.event !== '', 'ask wants {event, data, room?, timeoutMs?}');
            const room = body.room === undefined || body.room === null ? '' : String(body.room);
            const replies = await this.socket.ask(body.event, body.data ?? null, room, plain(body.timeoutMs ?? 5000));
            return { ok: true, replies };
        });
        this.on('POST', '/socket/drop', async () => ({ ok: true, reached: await this.socket.drop() }));
        this.on('POST', '/socket/restart', async (body) => {
            const downMs = plain(body.downMs ?? 0);
            need(Number.isInteger(downMs) && downMs >= 0, 'restart wants {downMs} (whole ms, 0 or more)');
            return { ok: true, reached: await this.socket.restart(downMs) };
        });
        this.on('POST', '/socket/ping', (body) => {
            const ping = { interval: plain(body.interval), timeout: plain(body.timeout) };
            for (const value of Object.values(ping)) {
                need(value === undefined || (Number.isInteger(value) && value > 0),
                    'ping wants {interval, timeout} (whole ms above 0)');
            }
            return { ok: true, ...this.socket.setPing(ping) };
        });

        this.on('POST', '/pusher/trigger', (body) => {
            need(typeof body.channel === 'string' && typeof body.event === 'string',
                'trigger wants {channel, event, data}');
            return { ok: true, reached: this.pusher.trigger(body.channel, body.event, body.data ?? {}) };
        });
        this.on('GET', '/pusher/clients', () => this.pusher.snapshot());

        this.on('POST', '/firebase/expire-id-tokens', () =>
            ({ ok: true, expired: this.firebase.expireIdTokens() }));
        this.on('POST', '/firebase/revoke-refresh-tokens', () =>
            ({ ok: true, revoked: this.firebase.revokeRefreshTokens() }));
        this.on('GET', '/firebase/tokens', () => this.firebase.snapshot());

        this.on('POST', '/rtdb/require-auth', (body) => {
            need(typeof body.prefix === 'string', 'require-auth wants {prefix, required?}');
            this.rtdb.requireAuth(body.prefix, body.required === undefined ? true : Boolean(body.required));
            return { ok: true, prefixes: this.rtdb.authPrefixes };
        });
        this.on('GET', '/rtdb', (_body, ctx) => this.rtdb.get(ctx.query.path ?? ''));
        this.on('PUT', '/rtdb', (body, ctx) => {
            this.rtdb.set(ctx.query.path ?? '', tryParseJson(ctx.text) ?? null);
        });
    }
}

module.exports = { Control };
