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
const bearer = { authorization: 'Bearer tok-77' };
const first = (r) => JSON.parse(r.text)[0];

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
    await control('POST', '/account', { phone: '923009999999', userId: 78, loginTokens: ['tok-78'] });
    // The newest seeded account is the one a change plays on by default.
    await control('POST', '/account', {
        phone: '923001234567', userId: 77, loginTokens: ['tok-77'],
        businesses: [{ id: 11, name: 'Shop' }],
        clients: { 11: [{ id: 5, business_id: 11, name: 'A' }] },
    });
});

test('played changes are fed in order once, and kept for the re-download', async () => {
    const played = await control('POST', '/change', { word: 'Client', records: [{ id: 5, business_id: 11, name: 'B' }, { id: 6, business_id: 11, name: 'C' }] });
    assert.equal(played.event, 'zqapis_database_private-tolvarane-apis-77:CreateUpdateClientEvent');
    await control('POST', '/change', { word: 'Transaction', records: [{ id: 900, client_id: '6', amount: '10' }] });

    const feed = first(await call('GET', '/v2/users/fetchData/77', undefined, bearer));
    assert.equal(feed.code, 200);
    assert.deepEqual(feed.data.map((g) => Object.keys(g)), [['Client'], ['Transaction']]);
    assert.deepEqual(first(await call('GET', '/v2/users/fetchData/77', undefined, bearer)).data, []);

    // Upserted by id into the business's list; the entry found its business through its party.
    const clients = first(await call('GET', '/v2/clients/getClientPaginatedByBusinessId/11', undefined, bearer));
    assert.deepEqual(clients.data.data.map((c) => c.name), ['B', 'C']);
    const entries = first(await call('POST', '/v2/transactions/getTransactionsPaginatedByClientId/11',
        [{ client_id: [6] }], bearer));
    assert.deepEqual(entries.data.data.map((e) => e.id), [900]);
});

test('a business change reaches the business list; another account reads nothing', async () => {
    await control('POST', '/change', { word: 'Business', records: [{ id: 12, name: 'Second' }] });
    const list = first(await call('GET', '/v2/business/getBusinessClientsByUser', undefined, bearer));
    assert.deepEqual(list.data.map((b) => b.id), [11, 12]);
    const other = await call('GET', '/v2/users/fetchData/77', undefined, { authorization: 'Bearer tok-78' });
    assert.equal(other.status, 401);
    assert.equal(first(await call('GET', '/v2/users/fetchData/77', undefined, bearer)).data.length, 1);
});

test('an unknown word or records that are not a list are refused', async () => {
    assert.equal((await call('POST', '/__control/change', { word: 'Clients', records: [] })).status, 400);
    assert.equal((await call('POST', '/__control/change', { word: 'Client', records: {} })).status, 400);
});
