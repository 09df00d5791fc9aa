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

// The service's own endpoints. Handlers are registered by exact method and
// path; `login: true` answers 401 unless the bearer token is a known login token.
class RestService {
    constructor(state) {
        this.state = state;
        this.routes = new Map();
        this.setupAuth();
        this.setupLogs();
    }

    route(method, path, handler, { login = false } = {}) {
        this.routes.set(`${method} ${path}`, { handler, login });
    }

    owns(path) {
        return ROOTS.some((root) => path === root || path.startsWith(root + '/'));
    }

    handle(ctx) {
        const entry = this.routes.get(`${ctx.method} ${ctx.path}`);
        if (!entry) {
            notFound(ctx.res);
            return;
        }
        if (entry.login && !this.state.isLoginToken(bearerToken(ctx.headers))) {
            unauthenticated(ctx.res);
            return;
        }
        entry.handler(ctx);
    }

    setupAuth() {
        this.route('POST', '/v1/auth/refreshToken', (ctx) => {
            const old = bearerToken(ctx.headers);
            if (!this.state.isLoginToken(old)) {
                unauthenticated(ctx.res);
                return;
            }
            const token = this.state.issueLoginToken();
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
