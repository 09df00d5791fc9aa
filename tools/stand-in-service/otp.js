// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
'use strict';

const crypto = require('crypto');
const { isObject, plain } = require('./json');
const { sendJson, sendRaw } = require('./envelope');
const { formFields } = require('./forms');
const { SeedError, textOf } = require('./accounts');

function need(condition, message) {
    if (!condition) throw new SeedError(message);
}

// The one-time codes of the PIN reset (on the web root) and the wallet's
// sign-in and user check (on the API host), by the name the control calls use.
const OTP_ROUTES = {
    send: '/web/api/otp/send',
    resend: '/web/api/otp/resend/1',
    voice: '/web/api/otp/voice',
    verify: '/web/api/otp/verify',
    login: '/apihost/api/login',
    checkUserExistence: '/apihost/api/checkUserExistence',
};

const DEFAULT_CODE = '123456';
const DEFAULT_WALLET_USER = 4411;

// What the user check answers unless a script says otherwise: a fully
// verified wallet account.
function defaultProfile() {
    return {
        cnicStatus: 'verified',
        frontPicUrl: 'http://127.0.0.1/front.jpg',
        profilePicUrl: 'http://127.0.0.1/profile.jpg',
        backPicUrl: 'http://127.0.0.1/back.jpg',
        title: 'Ahmed Raza',
        profileStatus: 'verified',
        cnicFrontStatus: 'verified',
        jazzCash: true,
        easyPaisa: false,
        BankAPI: true,
        CardAPI: false,
        cnicBackStatus: 'verified',
        location_status: 'verified',
        latitude: true,
        longitude: true,
        deviceStatus: 'active',
        dailyMinimumLimit: 100,
        perTransactionLimit: 25000,
        dailyWithdrawLimit: 50000,
        campaignActive: false,
        OverdueAmount: 0,
        IsAdvanceOverdue: false,
    };
}

// The query of a request as sent: [[key, value], ...] in order, repeats kept.
function queryPairs(url) {
    const at = url.indexOf('?');
    if (at < 0) return [];
    return [...new URLSearchParams(url.slice(at + 1)).entries()];
}

class OtpService {
    constructor() {
        this.reset();
    }

    reset() {
        this.code = DEFAULT_CODE;       // the code the next verification accepts
        this.walletUserId = DEFAULT_WALLET_USER;
        this.behaviours = [];           // scripted answers, oldest first
        this.requests = [];             // what each route received, oldest first
    }

    record(route, ctx) {
        this.requests.push({
            route,
            method: ctx.method,
            path: ctx.path,
            query: queryPairs(ctx.req.url),
            rawQuery: ctx.req.url.includes('?') ? ctx.req.url.slice(ctx.req.url.indexOf('?') + 1) : '',
            fields: formFields(ctx.headers['content-type'], ctx.raw),
            headers: ctx.headers,
            body: ctx.text,
            at: new Date().toISOString(),
        });
    }

    takeBehaviour(route) {
        const index = this.behaviours.findIndex((b) => b.route === route);
        if (index < 0) return null;
        const behaviour = this.behaviours[index];
        behaviour.times -= 1;
        if (behaviour.times <= 0) this.behaviours.splice(index, 1);
        return behaviour;
    }

    // The answer a route gives by itself: {code, msg} for the codes,
    // {code, message, data} for the wallet.
    normalAnswer(route, ctx) {
        const query = Object.fromEntries(queryPairs(ctx.req.url));
        switch (route) {
        case 'send':
        case 'resend':
        case 'voice':
            return { code: 200, msg: 'OTP sent' };
        case 'verify':
            return query.otp === this.code ? { code: 200, msg: 'OTP verified' }
                : { code: 401, msg: 'Invalid OTP' };
        case 'login':
            return {
                code: 200,
                message: 'Login successful',
                data: { token: 'wallet-' + crypto.randomBytes(12).toString('hex'), userId: this.walletUserId },
            };
        default:
            return { code: 200, message: 'User found', data: defaultProfile() };
        }
    }

    // The scripted answer: `code`, `msg`/`message` and `data` over the
    // normal one, `omit` keys left out; `body` a raw text instead of all that.
    scriptedAnswer(route, ctx, script) {
        if (script.body !== undefined) return String(script.body);
        const answer = this.normalAnswer(route, ctx);
        if (script.code !== undefined) {
            answer.code = script.code;
            if (route === 'login' && plain(script.code) !== 200) delete answer.data;
            if (route === 'checkUserExistence' && plain(script.code) !== 200) answer.data = [];
        }
        for (const key of ['msg', 'message', 'data']) if (script[key] !== undefined) answer[key] = script[key];
        for (const key of script.omit ?? []) delete answer[key];
        return answer;
    }

    answer(route, ctx) {
        this.record(route, ctx);
        const script = this.takeBehaviour(route);
        const send = () => {
            if (script?.drop) {
                ctx.req.socket.destroy();
                return;
            }
            const status = script?.status ?? 200;
            const answer = script ? this.scriptedAnswer(route, ctx, script) : this.normalAnswer(route, ctx);
            if (typeof answer === 'string') sendRaw(ctx.res, status, answer, script.contentType ?? 'text/html');
            else sendJson(ctx.res, status, answer);
        };
        if (script?.delayMs > 0) setTimeout(send, script.delayMs);
        else send();
    }

    // {route, times, code, msg, message, data, omit, body, contentType, status, delayMs, drop}
    behave(body) {
        need(isObject(body), 'otp/behave wants an object');
        const known = ['route', 'times', 'code', 'msg', 'message', 'data', 'omit', 'body', 'contentType',
            'status', 'delayMs', 'drop'];
        const unknown = Object.keys(body).filter((k) => !known.includes(k));
        need(unknown.length === 0, `unknown otp/behave keys: ${unknown.join(', ')}`);
        need(Object.hasOwn(OTP_ROUTES, body.route), `otp/behave route must be one of ${Object.keys(OTP_ROUTES).join(', ')}`);
        const times = plain(body.times ?? 1);
        need(Number.isInteger(times) && times >= 1, 'otp/behave times must be a whole number >= 1');
        const status = plain(body.status ?? 200);
        need(Number.isInteger(status) && status >= 100 && status < 600, 'otp/behave status must be 100..599');
        const delayMs = plain(body.delayMs ?? 0);
        need(Number.isFinite(delayMs) && delayMs >= 0, 'otp/behave delayMs must be >= 0');
        need(body.omit === undefined || Array.isArray(body.omit), 'otp/behave omit wants a list');
        need(body.body === undefined || typeof body.body === 'string', 'otp/behave body wants a text');
        this.behaviours.push({ ...body, times, status, delayMs, drop: Boolean(body.drop) });
    }
}

function setupOtpRoutes({ rest, control }) {
    const otp = new OtpService();
    for (const [route, path] of Object.entries(OTP_ROUTES)) {
        rest.route('POST', path, (ctx) => otp.answer(route, ctx));
    }

    control.on('POST', '/otp/behave', (body) => otp.behave(body));
    // {code?, walletUserId?}: the code the verification accepts, the wallet
    // user id the sign-in hands out (a number or digits).
    control.on('POST', '/otp/settings', (body) => {
        need(isObject(body), 'otp/settings wants an object');
        if (body.code !== undefined) otp.code = textOf(body.code);
        if (body.walletUserId !== undefined) otp.walletUserId = body.walletUserId;
        return { ok: true, code: otp.code, walletUserId: otp.walletUserId };
    });
    control.on('GET', '/otp/requests', (_body, ctx) => {
        const route = ctx.query.route;
        need(route === undefined || Object.hasOwn(OTP_ROUTES, route), `unknown route ${route}`);
        return route === undefined ? otp.requests : otp.requests.filter((r) => r.route === route);
    });
    return otp;
}

module.exports = { setupOtpRoutes, OtpService, OTP_ROUTES, defaultProfile };
