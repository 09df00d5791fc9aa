// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
'use strict';

const { tryParseJson, toJson, plain, isObject } = require('./json');
const { sendJson } = require('./envelope');

class ControlError extends Error {}

function need(condition, message) {
    if (!condition) throw new ControlError(message);
}

// The test-facing side door under /__control: JSON in, JSON out.
class Control {
    constructor({ state, rtdb, firebase, socket, pusher, applyStartupSeed }) {
        this.state = state;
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
            const status = err instanceof ControlError ? 400 : 500;
            sendJson(ctx.res, status, { ok: false, error: String(err.message ?? err) });
        }
    }

    reset() {
        this.state.reset();
        this.rtdb.reset();
        this.firebase.reset();
        this.socket.reset();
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
            drop: Boolean(body.drop),
            times: times > 0 ? times : -1,
        });
    }

    setupRoutes() {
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
