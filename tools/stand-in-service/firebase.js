// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
'use strict';

const crypto = require('crypto');
const { tryParseJson, isObject } = require('./json');
const { sendJson } = require('./envelope');

const LIFETIME_SECONDS = 3600;

function base64url(value) {
    return Buffer.from(typeof value === 'string' ? value : JSON.stringify(value)).toString('base64url');
}

function errorBody(message, status = 'INVALID_ARGUMENT', reason = 'invalid') {
    return { error: { code: 400, message, errors: [{ message, domain: 'global', reason }], status } };
}

// The user id a custom token names: a seeded mapping, the `uid` claim of a
// JWT-shaped token, or a stable id made from the token text.
function uidOf(customToken, seeded) {
    if (seeded.has(customToken)) return seeded.get(customToken);
    const parts = customToken.split('.');
    if (parts.length === 3) {
        try {
            const claims = JSON.parse(Buffer.from(parts[1], 'base64url').toString('utf8'));
            if (claims && typeof claims.uid === 'string' && claims.uid) return claims.uid;
        } catch {
            // not a JWT after all
        }
    }
    return 'uid' + crypto.createHash('sha256').update(customToken).digest('hex').slice(0, 25);
}

// Firebase Authentication (custom-token sign-in and token refresh) over plain
// JSON; issued id tokens open the protected parts of the realtime database.
class FirebaseAuth {
    constructor({ apiKey, projectId }) {
        this.apiKey = apiKey;
        this.projectId = projectId;
        this.reset();
    }

    reset() {
        this.customTokens = new Map(); // custom token -> uid
        this.refreshTokens = new Map(); // refresh token -> uid
        this.idTokens = new Map(); // id token -> uid, while valid
    }

    seedCustomToken(token, uid) {
        this.customTokens.set(token, uid);
    }

    isValidIdToken(token) {
        return typeof token === 'string' && this.idTokens.has(token);
    }

    expireIdTokens() {
        const count = this.idTokens.size;
        this.idTokens.clear();
        return count;
    }

    revokeRefreshTokens() {
        const count = this.refreshTokens.size;
        this.refreshTokens.clear();
        return count;
    }

    issueIdToken(uid) {
        const now = Math.floor(Date.now() / 1000);
        const header = { alg: 'RS256', kid: 'standin', typ: 'JWT' };
        const claims = {
            iss: 'standin-securetoken/' + this.projectId,
            aud: this.projectId,
            auth_time: now,
            user_id: uid,
            sub: uid,
            iat: now,
            exp: now + LIFETIME_SECONDS,
            firebase: { identities: {}, sign_in_provider: 'custom' },
        };
        const token = base64url(header) + '.' + base64url(claims) + '.'
            + crypto.randomBytes(32).toString('base64url');
        this.idTokens.set(token, uid);
        return token;
    }

    issueRefreshToken(uid) {
        const token = 'standin-refresh-' + crypto.randomBytes(24).toString('hex');
        this.refreshTokens.set(token, uid);
        return token;
    }

    // What a state file keeps: every token still valid.
    durable() {
        return {
            customTokens: [...this.customTokens.entries()],
            refreshTokens: [...this.refreshTokens.entries()],
            idTokens: [...this.idTokens.entries()],
        };
    }

    restore(saved) {
        this.customTokens = new Map(saved.customTokens ?? []);
        this.refreshTokens = new Map(saved.refreshTokens ?? []);
        this.idTokens = new Map(saved.idTokens ?? []);
    }

    snapshot() {
        return {
            idTokens: [...this.idTokens.entries()].map(([token, uid]) => ({ token, uid })),
            refreshTokens: [...this.refreshTokens.entries()].map(([token, uid]) => ({ token, uid })),
        };
    }

    checkKey(ctx) {
        if (ctx.query.key === this.apiKey) return true;
        sendJson(ctx.res, 400, errorBody('API key not valid. Please pass a valid API key.',
            'INVALID_ARGUMENT', 'badRequest'));
        return false;
    }

    // POST <auth base>/accounts:signInWithCustomToken?key=K
    signInWithCustomToken(ctx) {
        if (!this.checkKey(ctx)) return;
        const body = tryParseJson(ctx.text);
        const token = isObject(body) ? body.token : undefined;
        if (typeof token !== 'string' || token === '') {
            sendJson(ctx.res, 400, errorBody(token === undefined ? 'MISSING_CUSTOM_TOKEN' : 'INVALID_CUSTOM_TOKEN'));
            return;
        }
        const uid = uidOf(token, this.customTokens);
        sendJson(ctx.res, 200, {
            kind: 'identitytoolkit#VerifyCustomTokenResponse',
            idToken: this.issueIdToken(uid),
            refreshToken: this.issueRefreshToken(uid),
            expiresIn: String(LIFETIME_SECONDS),
            localId: uid,
            isNewUser: false,
        });
    }

    // POST <token base>/token?key=K, form or JSON body.
    refresh(ctx) {
        if (!this.checkKey(ctx)) return;
        let fields = {};
        const json = tryParseJson(ctx.text);
        if (isObject(json)) {
            fields = json;
        } else {
            fields = Object.fromEntries(new URLSearchParams(ctx.text));
        }
        if (fields.grant_type !== 'refresh_token') {
            sendJson(ctx.res, 400, errorBody(fields.grant_type ? 'INVALID_GRANT_TYPE' : 'MISSING_GRANT_TYPE'));
            return;
        }
        const refreshToken = fields.refresh_token;
        if (typeof refreshToken !== 'string' || refreshToken === '') {
            sendJson(ctx.res, 400, errorBody('MISSING_REFRESH_TOKEN'));
            return;
        }
        if (!this.refreshTokens.has(refreshToken)) {
            sendJson(ctx.res, 400, errorBody('INVALID_REFRESH_TOKEN'));
            return;
        }
        const uid = this.refreshTokens.get(refreshToken);
        const idToken = this.issueIdToken(uid);
        sendJson(ctx.res, 200, {
            access_token: idToken,
            expires_in: String(LIFETIME_SECONDS),
            token_type: 'Bearer',
            refresh_token: refreshToken,
            id_token: idToken,
            user_id: uid,
            project_id: this.projectId,
        });
    }
}

module.exports = { FirebaseAuth };
