// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
'use strict';

const crypto = require('crypto');

// What the REST side remembers between requests: login tokens, the request log
// and the queue of scripted answers.
class State {
    constructor() {
        this.reset();
    }

    reset() {
        this.loginTokens = new Set();
        this.tokenAccounts = new Map(); // login token -> phone of its account
        this.tokenDevices = new Map(); // login token -> device id it was handed to
        this.revokeOnRefresh = false;
        this.requests = [];
        this.scripts = [];
    }

    // --- login tokens (the service's bearer token) ---

    addLoginToken(token) {
        if (typeof token === 'string' && token !== '') this.loginTokens.add(token);
    }

    revokeLoginToken(token) {
        this.tokenAccounts.delete(token);
        this.tokenDevices.delete(token);
        return this.loginTokens.delete(token);
    }

    isLoginToken(token) {
        return typeof token === 'string' && token !== '' && this.loginTokens.has(token);
    }

    // A new token; with a phone it belongs to that account.
    issueLoginToken(phone = '') {
        const token = 'standin-login-' + crypto.randomBytes(16).toString('hex');
        this.loginTokens.add(token);
        if (phone) this.tokenAccounts.set(token, phone);
        return token;
    }

    bindLoginToken(token, phone) {
        this.addLoginToken(token);
        if (this.isLoginToken(token)) this.tokenAccounts.set(token, phone);
    }

    bindTokenDevice(token, deviceId) {
        if (this.isLoginToken(token) && deviceId !== undefined && deviceId !== null && deviceId !== '') {
            this.tokenDevices.set(token, String(deviceId));
        }
    }

    // The device id a valid token was handed to, or ''.
    deviceOfToken(token) {
        return this.isLoginToken(token) ? (this.tokenDevices.get(token) ?? '') : '';
    }

    // Phone of the account a valid token belongs to, or ''.
    accountOfToken(token) {
        return this.isLoginToken(token) ? (this.tokenAccounts.get(token) ?? '') : '';
    }

    forgetAccountTokens(phone) {
        for (const [token, owner] of this.tokenAccounts) {
            if (owner === phone) this.revokeLoginToken(token);
        }
    }

    // What a state file keeps: the login tokens and whose they are.
    durable() {
        return {
            loginTokens: [...this.loginTokens],
            tokenAccounts: [...this.tokenAccounts.entries()],
            tokenDevices: [...this.tokenDevices.entries()],
        };
    }

    restore(saved) {
        this.loginTokens = new Set(saved.loginTokens ?? []);
        this.tokenAccounts = new Map(saved.tokenAccounts ?? []);
        this.tokenDevices = new Map(saved.tokenDevices ?? []);
    }

    // --- request log ---

    record(entry) {
        this.requests.push(entry);
    }

    requestsUnder(prefix) {
        if (!prefix) return this.requests;
        return this.requests.filter((r) => r.path.startsWith(prefix));
    }

    // --- scripted answers ---

    addScript(script) {
        this.scripts.push(script);
    }

    // Takes the oldest script for this method and path, counting one use.
    takeScript(method, paths) {
        const index = this.scripts.findIndex((s) =>
            (s.method === '*' || s.method === method) && paths.includes(s.path));
        if (index < 0) return null;
        const script = this.scripts[index];
        if (script.times > 0) {
            script.times -= 1;
            if (script.times === 0) this.scripts.splice(index, 1);
        }
        return script;
    }
}

module.exports = { State };
