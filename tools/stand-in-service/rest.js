// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
'use strict';

const { sendEnvelope, notFound, unauthenticated } = require('./envelope');

// Mount points of the service's REST roots on the HTTP port.
const ROOTS = ['/v1', '/v2', '/web', '/webapp', '/apihost', '/sms', '/logs'];

function bearerToken(headers) {
    const value = headers.authorization ?? '';
    const match = /^Bearer\s+(.*)$/i.exec(value);
    return match ? match[1].trim() : '';
}

// The service's own endpoints. Handlers are registered by method and exact
// path, or by method and path prefix (the rest of the path is the handler's
// argument). `login: true` answers 401 unless the bearer token is a known
// login token; `account: true` unless it is a login token of a seeded
// account, which the handler then gets.
class RestService {
    constructor(state, accounts = null) {
        this.state = state;
        this.accounts = accounts;
        this.routes = new Map();
        this.prefixRoutes = [];
        this.base = '';
        this.setupAuth();
        this.setupLogs();
    }

    // The service's own address (scheme, host, port), for page links.
    setBase(base) {
        this.base = base;
    }

    route(method, path, handler, options = {}) {
        this.routes.set(`${method} ${path}`, { path, handler, ...options });
    }

    routePrefix(method, prefix, handler, options = {}) {
        this.prefixRoutes.push({ method, prefix, handler, ...options });
    }

    owns(path) {
        return ROOTS.some((root) => path === root || path.startsWith(root + '/'));
    }

    find(method, path) {
        const exact = this.routes.get(`${method} ${path}`);
        if (exact) return { entry: exact, rest: '' };
        for (const entry of this.prefixRoutes) {
            if (entry.method === method && path.startsWith(entry.prefix)) {
                return { entry, rest: path.slice(entry.prefix.length) };
            }
        }
        return null;
    }

    knownPath(path) {
        for (const entry of this.routes.values()) if (entry.path === path) return true;
        return this.prefixRoutes.some((entry) => path.startsWith(entry.prefix));
    }

    handle(ctx) {
        const found = this.find(ctx.method, ctx.path);
        if (!found) {
            if (this.knownPath(ctx.path)) sendEnvelope(ctx.res, 405, 'Method not allowed');
            else notFound(ctx.res);
            return;
        }
        const { entry, rest } = found;
        const token = bearerToken(ctx.headers);
        if (entry.login && !this.state.isLoginToken(token)) {
            unauthenticated(ctx.res);
            return;
        }
        let account = null;
        if (entry.account) {
            account = this.accounts?.byToken(token) ?? null;
            if (!account) {
                unauthenticated(ctx.res);
                return;
            }
        }
        let arg = rest;
        try {
            arg = decodeURIComponent(rest);
        } catch {
            // keep it raw
        }
        entry.handler(ctx, { account, rest: arg, token });
    }

    setupAuth() {
        this.route('POST', '/v1/auth/refreshToken', (ctx) => {
            const old = bearerToken(ctx.headers);
            if (!this.state.isLoginToken(old)) {
                unauthenticated(ctx.res);
                return;
            }
            const token = this.state.issueLoginToken(this.state.accountOfToken(old));
            this.state.bindTokenDevice(token, this.state.deviceOfToken(old));
            if (this.state.revokeOnRefresh) this.state.revokeLoginToken(old);
            sendEnvelope(ctx.res, 200, 'Token refreshed', [], { token });
        });
    }

    setupLogs() {
        // The request log already holds the record; nothing else to keep.
        this.route('POST', '/logs/api-logs', (ctx) => {
            sendEnvelope(ctx.res, 200, 'Logged');
        });
    }
}

module.exports = { RestService, bearerToken };
