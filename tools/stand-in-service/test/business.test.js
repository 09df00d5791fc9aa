// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
'use strict';

const { test, before, after, beforeEach } = require('node:test');
const assert = require('node:assert/strict');
const { spawn } = require('node:child_process');
const path = require('node:path');
const readline = require('node:readline');

let child;
let ready;

function call(method, urlPath, body, headers = {}) {
    const init = { method, headers: { ...headers } };
    if (body !== undefined) {
        init.body = typeof body === 'string' ? body : JSON.stringify(body);
        init.headers['content-type'] = 'application/json';
    }
    return fetch(`http://127.0.0.1:${ready.http}${urlPath}`, init).then(async (r) => ({
        status: r.status,
        text: await r.text(),
    }));
}

const control = async (method, p, body) => JSON.parse((await call(method, '/__control' + p, body)).text);
const bearer = (token) => ({ authorization: `Bearer ${token}` });
const first = (r) => JSON.parse(r.text)[0];
const TRX = '/v2/transactions/getTransactionsPaginatedByClientId/11';
const BODY = [{ client_id: [5] }];

const ACCOUNT = {
    phone: '923001234567', userId: 77, pageSize: 2, loginTokens: ['tok-77'],
    businesses: [{ id: 11, name: 'Shop', offline_id: '1' }],
    clients: { 11: [{ id: 5, name: 'A' }] },
    transactions: { 11: [1, 2, 3, 4, 5].map((id) => ({ id, client_id: '5' })) },
    pageAnswers: { transactions: { 11: { 2: { code: 401, message: 'Unauthenticated' } }, 12: { 1: { code: 500, times: -1 } } } },
};

before(async () => {
    child = spawn(process.execPath,
        [path.join(__dirname, '..', 'server.js'), '--http-port', '0', '--socket-port', '0', '--pusher-port', '0'],
        { stdio: ['pipe', 'pipe', 'inherit'] });
    const lines = readline.createInterface({ input: child.stdout });
    ready = await new Promise((resolve) => lines.once('line', (l) => resolve(JSON.parse(l))));
});

after(() => child.stdin.end());

beforeEach(async () => {
    await control('POST', '/reset');
    const seeded = await control('POST', '/account', ACCOUNT);
    assert.equal(seeded.ok, true, seeded.error);
});

test('a seeded page answer takes the place of that page for its times', async () => {
    const page1 = first(await call('POST', `${TRX}?page=1`, BODY, bearer('tok-77')));
    assert.equal(page1.code, 200);
    assert.equal(page1.data.data.length, 2);
    const refused = await call('POST', `${TRX}?page=2`, BODY, bearer('tok-77'));
    assert.equal(refused.status, 401);
    assert.equal(first(refused).message, 'Unauthenticated');
    // Asked again, page 2 is served.
    const page2 = first(await call('POST', `${TRX}?page=2`, BODY, bearer('tok-77')));
    assert.deepEqual(page2.data.data.map((r) => r.id), [3, 4]);
});

test('an answer with times -1 stays; a parent without a list answers 404', async () => {
    for (let i = 0; i < 2; i++) {
        const r = await call('POST', '/v2/transactions/getTransactionsPaginatedByClientId/12', BODY, bearer('tok-77'));
        assert.equal(r.status, 500);
        assert.equal(first(r).message, 'Error 500');
    }
    const missing = await call('POST', '/v2/transactions/getTransactionsPaginatedByClientId/13', BODY, bearer('tok-77'));
    assert.equal(first(missing).code, 404);
});

test('page answers of a bad shape are refused', async () => {
    for (const pageAnswers of [{ nothing: {} }, { transactions: { 11: { 0: { code: 401 } } } },
        { transactions: { 11: { 1: { code: 'x' } } } }, { transactions: { 11: { 1: { code: 401, times: 0 } } } }]) {
        const r = await call('POST', '/__control/account', { ...ACCOUNT, pageAnswers });
        assert.equal(r.status, 400, JSON.stringify(pageAnswers));
    }
});

test('the user business list serves the seed, then what the control call sets', async () => {
    const seeded = first(await call('GET', '/v2/business/getBusinessByUserId/77', undefined, bearer('tok-77')));
    assert.equal(seeded.code, 200);
    assert.deepEqual(seeded.data.map((b) => b.name), ['Shop']);
    await control('POST', '/businesses', { records: [{ id: 12, name: 'Other' }, { id: 13, name: '' }] });
    const set = first(await call('GET', '/v2/business/getBusinessByUserId/77', undefined, bearer('tok-77')));
    assert.deepEqual(set.data.map((b) => b.id), [12, 13]);
    assert.equal((await call('GET', '/v2/business/getBusinessByUserId/78', undefined, bearer('tok-77'))).status, 404);
    assert.equal((await call('GET', '/v2/business/getBusinessByUserId/77')).status, 401);
});

test('a script refuses the token renewal; the log records are listed', async () => {
    await control('POST', '/script', { method: 'POST', path: '/v1/auth/refreshToken', status: 401,
        body: [{ code: 401, message: 'Token expired' }] });
    const refused = await call('POST', '/v1/auth/refreshToken', undefined, bearer('tok-77'));
    assert.equal(first(refused).code, 401);
    const renewed = first(await call('POST', '/v1/auth/refreshToken', undefined, bearer('tok-77')));
    assert.equal(renewed.code, 200);
    await call('POST', '/logs/api-logs', { api_endpoint: '/x', exception: 'e' });
    assert.deepEqual(await control('GET', '/logs'), [{ api_endpoint: '/x', exception: 'e' }]);
});
