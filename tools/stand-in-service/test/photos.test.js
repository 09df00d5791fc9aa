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

async function call(method, urlPath, body, headers = {}) {
    const init = { method, headers: { ...headers } };
    if (body !== undefined) {
        init.body = JSON.stringify(body);
        init.headers['content-type'] = 'application/json';
    }
    const r = await fetch(`http://127.0.0.1:${ready.http}${urlPath}`, init);
    return { status: r.status, type: r.headers.get('content-type'), bytes: Buffer.from(await r.arrayBuffer()) };
}

const control = async (method, p, body) => JSON.parse((await call(method, '/__control' + p, body)).bytes.toString());

before(async () => {
    child = spawn(process.execPath,
        [path.join(__dirname, '..', 'server.js'), '--http-port', '0', '--socket-port', '0', '--pusher-port', '0'],
        { stdio: ['pipe', 'pipe', 'inherit'] });
    const lines = readline.createInterface({ input: child.stdout });
    ready = await new Promise((resolve) => lines.once('line', (l) => resolve(JSON.parse(l))));
});

after(() => child.stdin.end());

beforeEach(() => control('POST', '/reset'));

const LIST = '/v2/transactions/getTransactionImagesByTransactionId/';

test('photo list answers the records scripted for the entry, with a login token', async () => {
    await control('POST', '/seed', { loginTokens: ['tok'] });
    const records = [{ id: 5, offline_id: 'o5', fb_key: 'k5', sPath: 'http://x/a.jpg', is_deleted: 0 }];
    assert.equal((await control('POST', '/photos/list', { serverId: '77', records })).ok, true);
    const auth = { authorization: 'Bearer tok' };

    const scripted = JSON.parse((await call('GET', LIST + '77', undefined, auth)).bytes.toString());
    assert.deepEqual(scripted[0].data, records);
    assert.equal(scripted[0].code, 200);

    const other = JSON.parse((await call('GET', LIST + '78', undefined, auth)).bytes.toString());
    assert.deepEqual(other[0].data, []);

    assert.equal((await call('GET', LIST + '77')).status, 401);
});

test('photo list can answer another code', async () => {
    await control('POST', '/seed', { loginTokens: ['tok'] });
    await control('POST', '/photos/list', { serverId: 9, code: 404 });
    const r = await call('GET', LIST + '9', undefined, { authorization: 'Bearer tok' });
    assert.equal(r.status, 404);
    assert.equal(JSON.parse(r.bytes.toString())[0].code, 404);
});

test('storage serves scripted bytes at a percent-encoded object path', async () => {
    const png = Buffer.from('89504e470d0a1a0a', 'hex');
    await control('POST', '/photos/object', { path: 'users/9/Images/abc.jpg', bodyBase64: png.toString('base64') });
    const r = await call('GET', '/storage/o/users%2F9%2FImages%2Fabc.jpg?alt=media&token=t');
    assert.equal(r.status, 200);
    assert.equal(r.type, 'image/png');
    assert.deepEqual(r.bytes, png);

    await control('POST', '/photos/object', { path: 'broken.jpg', status: 500, body: 'oops', contentType: 'text/plain' });
    const broken = await call('GET', '/storage/o/broken.jpg');
    assert.equal(broken.status, 500);
    assert.equal(broken.bytes.toString(), 'oops');

    assert.equal((await call('GET', '/storage/o/missing.jpg')).status, 404);
});

const CASH_LIST = '/v2/cash-register/getCashImagesByCashId/';

test('cash photo list is kept apart from the ledger\'s and needs a login token', async () => {
    await control('POST', '/seed', { loginTokens: ['tok'] });
    const records = [{ id: 7, offline_id: 'o7', fb_key: 'k7', sPath: 'http://x/c.jpg', is_deleted: '0' }];
    assert.equal((await control('POST', '/photos/list', { serverId: '41', records, book: 'cash' })).ok, true);
    const auth = { authorization: 'Bearer tok' };

    const cash = JSON.parse((await call('GET', CASH_LIST + '41', undefined, auth)).bytes.toString());
    assert.equal(cash[0].code, 200);
    assert.deepEqual(cash[0].data, records);
    // The same server id in the ledger has no list.
    const ledger = JSON.parse((await call('GET', LIST + '41', undefined, auth)).bytes.toString());
    assert.deepEqual(ledger[0].data, []);

    await control('POST', '/photos/list', { serverId: 42, code: 404, book: 'cash' });
    assert.equal((await call('GET', CASH_LIST + '42', undefined, auth)).status, 404);
    assert.equal((await call('GET', CASH_LIST + '41')).status, 401);

    const refused = await call('POST', '/__control/photos/list', { serverId: 1, book: 'bills' });
    assert.equal(refused.status, 400);
});

test('a sample storage object is a small JPEG', async () => {
    await control('POST', '/photos/object', { path: 'cash/9/Images/1700.jpg', sample: true });
    const r = await call('GET', '/storage/o/cash%2F9%2FImages%2F1700.jpg?alt=media');
    assert.equal(r.status, 200);
    assert.equal(r.type, 'image/jpeg');
    assert.deepEqual([...r.bytes.subarray(0, 3)], [0xff, 0xd8, 0xff]);
    assert.deepEqual([...r.bytes.subarray(-2)], [0xff, 0xd9]);
});

test('reset forgets photo lists and objects', async () => {
    await control('POST', '/photos/object', { path: 'a.jpg', body: 'x' });
    await control('POST', '/reset');
    assert.equal((await call('GET', '/storage/o/a.jpg')).status, 404);
});

const STOCK_LIST = '/v2/stock/getStockImagesByStockId/';

test('stock photo list is a book of its own and can answer another code', async () => {
    await control('POST', '/seed', { loginTokens: ['tok'] });
    const records = [{ id: 8, offline_id: 'o8', fb_key: '', sPath: 'http://x/s.jpg', is_deleted: '1' }];
    assert.equal((await control('POST', '/photos/list', { serverId: '51', records, book: 'stock' })).ok, true);
    const auth = { authorization: 'Bearer tok' };

    const stock = JSON.parse((await call('GET', STOCK_LIST + '51', undefined, auth)).bytes.toString());
    assert.equal(stock[0].code, 200);
    assert.deepEqual(stock[0].data, records);
    const ledger = JSON.parse((await call('GET', LIST + '51', undefined, auth)).bytes.toString());
    assert.deepEqual(ledger[0].data, []);
    const unscripted = JSON.parse((await call('GET', STOCK_LIST + '52', undefined, auth)).bytes.toString());
    assert.deepEqual(unscripted[0].data, []);

    await control('POST', '/photos/list', { serverId: 53, code: 404, book: 'stock' });
    const missing = await call('GET', STOCK_LIST + '53', undefined, auth);
    assert.equal(missing.status, 404);
    assert.equal(JSON.parse(missing.bytes.toString())[0].code, 404);
    assert.equal((await call('GET', STOCK_LIST + '51')).status, 401);
});
