// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
'use strict';

const { test, before, after, beforeEach } = require('node:test');
const assert = require('node:assert/strict');
const { spawn, execFile } = require('node:child_process');
const path = require('node:path');
const readline = require('node:readline');
const WebSocket = require('ws');
const { toJson } = require('../json');
const { buildDemo } = require('../demo');

let child;
let ready;

function call(method, urlPath, body, headers = {}) {
    const init = { method, headers: { ...headers } };
    if (body !== undefined) {
        init.body = typeof body === 'string' || body instanceof FormData ? body : JSON.stringify(body);
        if (!init.headers['content-type'] && !(body instanceof FormData)) init.headers['content-type'] = 'application/json';
    }
    return fetch(`http://127.0.0.1:${ready.http}${urlPath}`, init).then(async (r) => ({
        status: r.status,
        text: await r.text(),
    }));
}

const control = async (method, p, body) => JSON.parse((await call(method, '/__control' + p, body)).text);
const bearer = (token) => ({ authorization: `Bearer ${token}` });
const first = (r) => JSON.parse(r.text)[0];

const OFFLINE = '170000000000000012';
// Three parties, two ledger entries of party 5 and one of party 9, as raw
// text so the 18-digit ids reach the service with every digit.
const ACCOUNT = `{"phone":"923001234567","password":"1234","userId":77,"uuid":"u-77","pageSize":2,
  "loginTokens":["tok-77"],
  "businesses":[{"id":11,"name":"Shop","offline_id":${OFFLINE}}],
  "clients":{"11":[{"id":5,"name":"A"},{"id":9,"name":"B"},{"id":12,"name":"C"}],"12":[]},
  "transactions":{"11":[{"id":1,"client_id":"5"},{"id":2,"client_id":"9"},{"id":3,"client_id":"5"},{"note":"unlinked"}]},
  "stock":{"11":[{"id":7,"inventory_id":40},{"id":8,"inventory_id":41}]},
  "attendance":{"300":[{"id":1}]}}`;

function exchange(query, number) {
    const form = new FormData();
    if (number !== undefined) form.append('number', number);
    return call('POST', `/web/api/v2/jwt/FBAtoken?${new URLSearchParams(query)}`, form);
}

// A Pusher client whose frames queue up, so none is lost between awaits.
function pusherClient(query = 'protocol=6') {
    const ws = new WebSocket(`ws://127.0.0.1:${ready.pusher}/app/standin-key?${query}`);
    const queue = [];
    const waiting = [];
    ws.on('message', (m) => {
        const frame = JSON.parse(m.toString());
        if (waiting.length) waiting.shift()(frame);
        else queue.push(frame);
    });
    ws.next = () => (queue.length ? Promise.resolve(queue.shift()) : new Promise((resolve) => waiting.push(resolve)));
    return ws;
}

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

test('seeding refuses unknown keys and bad shapes', async () => {
    for (const bad of [{ phone: '92300', userId: 1, colour: 'red' }, { phone: '+92300', userId: 1 },
        { phone: '923001234567' }, { phone: '923001234567', userId: 1, clients: { 11: {} } }]) {
        const r = await call('POST', '/__control/account', bad);
        assert.equal(r.status, 400, JSON.stringify(bad));
    }
});

test('business list and party pages: exact records, own next-page links, page size', async () => {
    const business = await call('GET', '/v2/business/getBusinessClientsByUser', undefined, bearer('tok-77'));
    assert.equal(business.text, `[{"code":200,"message":"Business found","data":[{"id":11,"name":"Shop","offline_id":${OFFLINE}}]}]`);

    const base = `http://127.0.0.1:${ready.http}/v2/clients/getClientPaginatedByBusinessId/11`;
    const one = first(await call('GET', '/v2/clients/getClientPaginatedByBusinessId/11', undefined, bearer('tok-77')));
    assert.equal(one.code, 200);
    assert.equal(typeof one.message, 'string');
    assert.deepEqual(one.data.data, [{ id: 5, name: 'A' }, { id: 9, name: 'B' }]);
    assert.equal(one.data.next_page_url, `${base}?page=2`);
    const two = first(await call('GET', new URL(one.data.next_page_url).pathname + '?page=2', undefined, bearer('tok-77')));
    assert.deepEqual(two.data.data, [{ id: 12, name: 'C' }]);
    assert.equal(two.data.next_page_url, null);

    const empty = first(await call('GET', '/v2/clients/getClientPaginatedByBusinessId/12', undefined, bearer('tok-77')));
    assert.deepEqual([empty.code, empty.data.data, empty.data.next_page_url], [200, [], null]);
});

test('absent parents and an account without businesses answer the 404 envelope', async () => {
    for (const p of ['/v2/clients/getClientPaginatedByBusinessId/99', '/v2/cash-register/getCashRegisterPaginatedByBusinessId/11',
        '/v2/salary/getSalaryPaginatedByStaffId/300', '/v2/staff/getStaffPaginatedByBusinessId/']) {
        const r = await call('GET', p, undefined, bearer('tok-77'));
        assert.equal(r.status, 404, p);
        assert.equal(first(r).code, 404);
    }
    assert.equal(first(await call('GET', '/v2/attendance/getAttendancePaginatedByStaffId/300', undefined,
        bearer('tok-77'))).code, 200);
    await control('POST', '/account', { phone: '923330000000', userId: 78, loginTokens: ['tok-78'] });
    assert.equal(first(await call('GET', '/v2/business/getBusinessClientsByUser', undefined, bearer('tok-78'))).code, 404);
});

test('bearer check: only login tokens of an account, each sees its own account', async () => {
    await control('POST', '/seed', { loginTokens: ['loose'] });
    for (const headers of [{}, bearer('nope'), bearer('loose'), { authorization: 'tok-77' }]) {
        const r = await call('GET', '/v2/business/getBusinessClientsByUser', undefined, headers);
        assert.equal(r.status, 401);
        assert.equal(r.text, '[{"code":401,"message":"Unauthenticated","data":[]}]');
    }
    const other = await control('POST', '/account', { phone: '923330000000', userId: 78, businesses: [{ id: 50, name: 'Other' }] });
    assert.equal(first(await call('GET', '/v2/business/getBusinessClientsByUser', undefined,
        bearer(other.loginToken))).data[0].id, 50);
    assert.equal(first(await call('GET', '/v2/clients/getClientPaginatedByBusinessId/11', undefined,
        bearer(other.loginToken))).code, 404);
    // A renewed token belongs to the same account.
    const renewed = first(await call('POST', '/v1/auth/refreshToken', undefined, bearer('tok-77')));
    assert.equal(first(await call('GET', '/v2/business/getBusinessClientsByUser', undefined,
        bearer(renewed.token))).data[0].id, 11);
});

test('nextPageHost names another host with the same path and query', async () => {
    await control('POST', '/account', ACCOUNT.replace('"pageSize":2,', '"pageSize":2,"nextPageHost":"http://other.example:1",'));
    const one = first(await call('GET', '/v2/clients/getClientPaginatedByBusinessId/11?x=1', undefined, bearer('tok-77')));
    assert.equal(one.data.next_page_url, 'http://other.example:1/v2/clients/getClientPaginatedByBusinessId/11?x=1&page=2');
});

test('pageLinks makes a page name itself or an earlier page, even the last one', async () => {
    await control('POST', '/account', ACCOUNT.replace('"pageSize":2,', '"pageSize":2,"pageLinks":{"1":1,"2":1},'));
    const base = `http://127.0.0.1:${ready.http}/v2/clients/getClientPaginatedByBusinessId/11`;
    const one = first(await call('GET', '/v2/clients/getClientPaginatedByBusinessId/11', undefined, bearer('tok-77')));
    assert.equal(one.data.next_page_url, `${base}?page=1`);
    const two = first(await call('GET', '/v2/clients/getClientPaginatedByBusinessId/11?page=2', undefined, bearer('tok-77')));
    assert.equal(two.data.next_page_url, `${base}?page=1`);
    assert.equal((await call('POST', '/__control/account', ACCOUNT.replace('"pageSize":2,', '"pageLinks":{"0":1},'))).status, 400);
});

test('ledger and stock POSTs filter by the posted id list; wrong shapes and methods are refused', async () => {
    const trx = '/v2/transactions/getTransactionsPaginatedByClientId/11';
    const one = first(await call('POST', trx, '[{"client_id":[5]}]', bearer('tok-77')));
    assert.deepEqual(one.data.data, [{ id: 1, client_id: '5' }, { id: 3, client_id: '5' }]);
    assert.equal(one.data.next_page_url, `http://127.0.0.1:${ready.http}${trx}?page=2`);
    const two = first(await call('POST', trx + '?page=2', '[{"client_id":[5]}]', bearer('tok-77')));
    assert.deepEqual(two.data.data, [{ note: 'unlinked' }]);
    const stock = first(await call('POST', '/v2/stock/getStockPaginatedByMultipleInventoryId/11',
        '[{"inventory_id":[41]}]', bearer('tok-77')));
    assert.deepEqual(stock.data.data, [{ id: 8, inventory_id: 41 }]);

    for (const body of ['', '{"client_id":[5]}', '[{"inventory_id":[5]}]', '[{"client_id":5}]']) {
        const r = await call('POST', trx, body, bearer('tok-77'));
        assert.equal(r.status, 422, body);
        assert.equal(first(r).code, 422);
    }
    assert.equal((await call('GET', trx, undefined, bearer('tok-77'))).status, 405);
    assert.equal((await call('POST', '/v2/clients/getClientPaginatedByBusinessId/11', '[]', bearer('tok-77'))).status, 405);
});

test('a script still comes first in the middle of a paged walk', async () => {
    await control('POST', '/script', { method: 'GET', path: '/v2/clients/getClientPaginatedByBusinessId/11', status: 401,
        body: '[{"code":401,"message":"Unauthenticated","data":[]}]', times: 1 });
    assert.equal((await call('GET', '/v2/clients/getClientPaginatedByBusinessId/11?page=2', undefined, bearer('tok-77'))).status, 401);
    assert.equal(first(await call('GET', '/v2/clients/getClientPaginatedByBusinessId/11?page=2', undefined,
        bearer('tok-77'))).data.data[0].id, 12);
});

test('token exchange: right and wrong password, the fbToken signs in, the azureToken downloads', async () => {
    const good = await exchange({ uid: '923001234567', otp: '1234', deviceId: 'desk1' }, '923001234567');
    assert.equal(good.status, 200);
    const answer = JSON.parse(good.text);
    assert.deepEqual(Object.keys(answer.data), ['fbToken', 'is_migrated', 'azureToken', 'serverId', 'uuid']);
    assert.deepEqual([answer.code, answer.data.is_migrated, answer.data.serverId, answer.data.uuid], [200, true, 77, 'u-77']);
    assert.equal(first(await call('GET', '/v2/business/getBusinessClientsByUser', undefined,
        bearer(answer.data.azureToken))).code, 200);
    const signIn = JSON.parse((await call('POST', '/identitytoolkit/v1/accounts:signInWithCustomToken?key=standin-api-key',
        { token: answer.data.fbToken, returnSecureToken: true })).text);
    assert.equal(signIn.localId, 'u-77');
    assert.ok(signIn.idToken && signIn.refreshToken);

    for (const [query, number] of [[{ uid: '923001234567', otp: '9999', deviceId: 'desk1' }, '923001234567'],
        [{ uid: '923009999999', otp: '1234', deviceId: 'desk1' }, '923009999999'],
        [{ uid: '923001234567', deviceId: 'desk1' }, '923001234567']]) {
        const r = await exchange(query, number);
        assert.equal(r.status, 401);
        assert.equal(r.text, '{"code":401,"message":"Invalid credentials"}');
    }
    const noNumber = await exchange({ uid: '923001234567', otp: '1234', deviceId: 'desk1' });
    assert.equal(noNumber.status, 422);
    assert.equal((await exchange({ uid: '923001234567', otp: '1234' }, '+923001234567')).status, 422);
});

test('QR login: the scan reaches the channel over a real WebSocket, the QR id is exchanged once', async () => {
    const qr = JSON.parse((await call('GET', '/webapp/api/getQrId')).text);
    assert.equal(qr.code, 200);
    assert.ok(Buffer.byteLength(qr.qr_id) <= 42);

    const ws = pusherClient('protocol=6&client=js&version=8.0.0');
    assert.equal((await ws.next()).event, 'pusher:connection_established');
    ws.send(JSON.stringify({ event: 'pusher:subscribe', data: { auth: '', channel: `unique-qr_${qr.qr_id}` } }));
    const sub = await ws.next();
    assert.deepEqual([sub.event, sub.channel, sub.data], ['pusher_internal:subscription_succeeded',
        `unique-qr_${qr.qr_id}`, '{}']);

    const eventArrives = ws.next();
    const scan = await control('POST', '/qr/scan', {});
    assert.equal(scan.reached, 1);
    const event = await eventArrives;
    assert.equal(event.event, 'App\\Events\\QrLogin');
    assert.equal(event.channel, `unique-qr_${qr.qr_id}`);
    assert.equal(typeof event.data, 'string');
    const data = JSON.parse(event.data);
    assert.deepEqual(Object.keys(data), ['number', 'qr_id', 'generated_qr_id', 'device_id']);
    assert.equal(data.number, '+923001234567');
    assert.equal(data.qr_id, qr.qr_id);
    ws.close();

    const query = { uid: '923001234567', qr_id: qr.qr_id, deviceId: 'desk1', app_deviceId: data.device_id };
    assert.equal((await exchange({ ...query, app_deviceId: 'another' }, '923001234567')).status, 401);
    assert.equal(JSON.parse((await exchange(query, '923001234567')).text).code, 200);
    assert.equal((await exchange(query, '923001234567')).status, 401);
    // An id nobody scanned is refused.
    const unscanned = JSON.parse((await call('GET', '/webapp/api/getQrId')).text).qr_id;
    assert.equal((await exchange({ ...query, qr_id: unscanned }, '923001234567')).status, 401);
});

test('a scan waits for the subscriber when asked to', async () => {
    const qrId = JSON.parse((await call('GET', '/webapp/api/getQrId')).text).qr_id;
    const scanning = control('POST', '/qr/scan', { waitMs: 3000, phone: '923001234567', number: '923001234567' });
    const ws = pusherClient();
    await ws.next();
    ws.send(`{"event":"pusher:subscribe","data":{"channel":"unique-qr_${qrId}"}}`);
    await ws.next();
    const event = await ws.next();
    assert.equal(JSON.parse(event.data).number, '923001234567');
    assert.equal((await scanning).reached, 1);
    ws.close();
});

test('scan-qr command plays the scan of the newest QR id', async () => {
    await call('GET', '/webapp/api/getQrId');
    const qrId = JSON.parse((await call('GET', '/webapp/api/getQrId')).text).qr_id;
    const ws = pusherClient();
    await ws.next();
    ws.send(`{"event":"pusher:subscribe","data":{"channel":"unique-qr_${qrId}"}}`);
    await ws.next();
    const eventArrives = ws.next();
    const out = await new Promise((resolve, reject) => execFile(process.execPath,
        [path.join(__dirname, '..', 'scan-qr'), '--control', `http://127.0.0.1:${ready.http}`],
        (err, stdout) => (err ? reject(err) : resolve(stdout))));
    assert.match(out, new RegExp(`Scanned QR id ${qrId}`));
    assert.equal(JSON.parse((await eventArrives).data).qr_id, qrId);
    ws.close();
});

test('account flags: the default user record, a seeded one, other ids', async () => {
    const user = first(await call('GET', '/v1/users/getUserById/77', undefined, bearer('tok-77')));
    assert.equal(user.code, 200);
    assert.equal(user.data.uuid, 'u-77');
    assert.equal(user.data.blacklist, '0');
    assert.equal(first(await call('GET', '/v1/users/getUserById/76', undefined, bearer('tok-77'))).code, 404);
    assert.equal((await call('GET', '/v1/users/getUserById/77', undefined, bearer('x'))).status, 401);
    await control('POST', '/account', ACCOUNT.replace('"pageSize":2,', '"pageSize":2,"user":{"blacklist":"1"},'));
    assert.equal((await call('GET', '/v1/users/getUserById/77', undefined, bearer('tok-77'))).text,
        '[{"code":200,"message":"User found","data":{"blacklist":"1"}}]');
});

test('device record: posted, kept with its server id, updated by that id', async () => {
    const record = `[{"token":"windows","isAuth":false,"device_id":"abc","user_id":77,"offline_id":${OFFLINE},"serverId":""}]`;
    const saved = first(await call('POST', '/v1/device/bulkCreateUpdateDevice', record, bearer('tok-77')));
    assert.equal(saved.code, 200);
    assert.equal(saved.data.length, 1);
    const serverId = saved.data[0].serverId;
    assert.ok(Number.isInteger(serverId));
    const again = first(await call('POST', '/v1/device/bulkCreateUpdateDevice',
        record.replace('"serverId":""', `"serverId":"${serverId}"`).replace('"isAuth":false', '"isAuth":true'), bearer('tok-77')));
    assert.equal(again.data[0].serverId, serverId);
    const listed = await call('GET', '/__control/device-records?phone=923001234567');
    assert.match(listed.text, new RegExp(`"offline_id":${OFFLINE}`));
    const records = JSON.parse(listed.text);
    assert.deepEqual([records.length, records[0].updates, records[0].record.isAuth], [1, 1, true]);
    assert.equal((await call('POST', '/v1/device/bulkCreateUpdateDevice', '{}', bearer('tok-77'))).status, 422);
    assert.equal((await call('POST', '/v1/device/bulkCreateUpdateDevice', record)).status, 401);
});

test('seeded accounts get their user node; multi-device accounts two active other devices', async () => {
    assert.deepEqual(await control('GET', '/rtdb?path=Users/923001234567'), { created_at: '2023-03-14 09:30:00' });
    await control('POST', '/account', { phone: '923330000000', userId: 78, multiDevice: true, createdAt: null });
    const user = await control('GET', '/rtdb?path=Users/923330000000');
    assert.deepEqual(Object.keys(user), ['Devices']);
    const nodes = Object.values(user.Devices);
    assert.equal(nodes.length, 2);
    assert.ok(nodes.every((n) => /^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d$/.test(n.date_time) && n.deviceId));
    // Logout removes its node by a PATCH with null.
    const key = Object.keys(user.Devices)[0];
    await call('PATCH', '/rtdb/Users/923330000000/Devices.json', `{"${key}":null}`);
    assert.equal(Object.keys((await control('GET', '/rtdb?path=Users/923330000000/Devices'))).length, 1);
});

test('approveDevices grants new desktop nodes once', async () => {
    await control('POST', '/account', { phone: '923330000000', userId: 78, approveDevices: 'rwd' });
    const devices = '/rtdb/Users/923330000000/Devices';
    await call('PATCH', `${devices}/170000000000000012.json`, { deviceId: 'desk', platform: '4', access: 'r' });
    await call('PATCH', `${devices}/170000000000000013.json`, { deviceId: 'desk2', platform: '4' });
    await call('PATCH', `${devices}/170000000000000014.json`, { deviceId: 'phone', platform: '1', access: 'r' });
    const read = async (key) => JSON.parse((await call('GET', `${devices}/${key}/access.json`)).text);
    assert.deepEqual([await read('170000000000000012'), await read('170000000000000013'),
        await read('170000000000000014')], ['rwd', 'rwd', 'r']);
    // What the phone sets later stays.
    await call('PATCH', `${devices}/170000000000000012.json`, { access: 'r' });
    assert.equal(await read('170000000000000012'), 'r');
});

test('the demo account seeds and serves every download', async () => {
    const seeded = await control('POST', '/account', toJson(buildDemo()));
    assert.equal(seeded.ok, true, seeded.error);
    const auth = bearer(seeded.loginToken);
    const businesses = first(await call('GET', '/v2/business/getBusinessClientsByUser', undefined, auth)).data;
    assert.ok(businesses.length >= 2);
    const id = businesses[0].id;
    const parties = first(await call('GET', `/v2/clients/getClientPaginatedByBusinessId/${id}`, undefined, auth)).data.data;
    assert.ok(parties.length > 0);
    const body = JSON.stringify([{ client_id: parties.map((p) => p.id) }]);
    assert.ok(first(await call('POST', `/v2/transactions/getTransactionsPaginatedByClientId/${id}`, body, auth)).data.total > 0);
    for (const p of ['cash-register/getCashRegisterPaginatedByBusinessId', 'invoices/getInvoicesPaginatedByBusinessId',
        'inventory/getInventoryPaginatedByBusinessId', 'staff/getStaffPaginatedByBusinessId']) {
        assert.equal(first(await call('GET', `/v2/${p}/${id}`, undefined, auth)).code, 200, p);
    }
    const staff = first(await call('GET', `/v2/staff/getStaffPaginatedByBusinessId/${id}`, undefined, auth)).data.data[0];
    assert.equal(first(await call('GET', `/v2/attendance/getAttendancePaginatedByStaffId/${staff.id}`, undefined, auth)).code, 200);
    assert.equal(first(await call('GET', `/v2/salary/getSalaryPaginatedByStaffId/${staff.id}`, undefined, auth)).code, 200);
    const login = await exchange({ uid: '923001234567', otp: buildDemo().password, deviceId: 'd' }, '923001234567');
    assert.equal(login.status, 200);
});
