// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
'use strict';

const { test, before, after, beforeEach } = require('node:test');
const assert = require('node:assert/strict');
const { spawn } = require('node:child_process');
const path = require('node:path');
const readline = require('node:readline');
const WebSocket = require('ws');

let child;
let ready;

function call(method, urlPath, body, headers = {}) {
    const init = { method, headers: { ...headers } };
    if (body !== undefined) {
        init.body = typeof body === 'string' ? body : JSON.stringify(body);
        if (!init.headers['content-type']) init.headers['content-type'] = 'application/json';
    }
    return fetch(`http://127.0.0.1:${ready.http}${urlPath}`, init).then(async (r) => ({
        status: r.status,
        text: await r.text(),
    }));
}

const control = async (method, p, body) => JSON.parse((await call(method, '/__control' + p, body)).text);

before(async () => {
    child = spawn(process.execPath,
        [path.join(__dirname, '..', 'server.js'), '--http-port', '0', '--socket-port', '0', '--pusher-port', '0'],
        { stdio: ['pipe', 'pipe', 'inherit'] });
    const lines = readline.createInterface({ input: child.stdout });
    ready = await new Promise((resolve) => lines.once('line', (l) => resolve(JSON.parse(l))));
});

after(() => child.stdin.end());

beforeEach(() => control('POST', '/reset'));

test('ready line names every host', () => {
    assert.equal(ready.ready, true);
    assert.equal(ready.hosts.host_rest_v2, `http://127.0.0.1:${ready.http}/v2`);
    assert.equal(ready.hosts.pusher_port, ready.pusher);
    assert.equal(ready.hosts.host_socket, `http://127.0.0.1:${ready.socket}`);
});

test('unknown REST path answers the 404 envelope', async () => {
    const r = await call('GET', '/v2/nothing/here');
    assert.equal(r.status, 404);
    assert.equal(r.text, '[{"code":404,"message":"Not found","data":[]}]');
});

test('log endpoint records the body with every digit', async () => {
    const body = '{"user_id":170000000000000012,"device_id":"","api_endpoint":"/x","exception":"e"}';
    const r = await call('POST', '/logs/api-logs', body);
    assert.equal(r.text, '[{"code":200,"message":"Logged","data":[]}]');
    const [rec] = await control('GET', '/requests?prefix=/logs');
    assert.equal(rec.body, body);
    assert.match((await call('GET', '/__control/requests?prefix=/logs')).text,
        /"json":\{"user_id":170000000000000012,/);
});

test('login token refresh', async () => {
    await control('POST', '/seed', { loginTokens: ['t1'] });
    const bad = await call('POST', '/v1/auth/refreshToken', undefined, { authorization: 'Bearer nope' });
    assert.equal(bad.status, 401);
    assert.equal(JSON.parse(bad.text)[0].code, 401);
    const good = JSON.parse((await call('POST', '/v1/auth/refreshToken', undefined,
        { authorization: 'Bearer t1' })).text)[0];
    assert.equal(good.code, 200);
    assert.equal(good.message, 'Token refreshed');
    const again = await call('POST', '/v1/auth/refreshToken', undefined, { authorization: `Bearer ${good.token}` });
    assert.equal(again.status, 200);
});

test('firebase sign-in, refresh and the protected database', async () => {
    await control('POST', '/rtdb/require-auth', { prefix: 'Users' });
    const wrongKey = await call('POST', '/identitytoolkit/v1/accounts:signInWithCustomToken?key=x',
        { token: 'c', returnSecureToken: true });
    assert.equal(wrongKey.status, 400);
    const signIn = JSON.parse((await call('POST',
        '/identitytoolkit/v1/accounts:signInWithCustomToken?key=standin-api-key',
        { token: 'c', returnSecureToken: true })).text);
    assert.equal(signIn.expiresIn, '3600');
    assert.equal((await call('GET', '/rtdb/Users/a.json')).status, 401);
    assert.equal((await call('GET', `/rtdb/Users/a.json?auth=${signIn.idToken}`)).text, 'null');
    await control('POST', '/firebase/expire-id-tokens');
    assert.equal((await call('GET', `/rtdb/Users/a.json?auth=${signIn.idToken}`)).status, 401);
    const refreshed = JSON.parse((await call('POST', '/securetoken/v1/token?key=standin-api-key',
        `grant_type=refresh_token&refresh_token=${signIn.refreshToken}`,
        { 'content-type': 'application/x-www-form-urlencoded' })).text);
    assert.equal(refreshed.user_id, signIn.localId);
    assert.equal((await call('GET', `/rtdb/Users/a.json?auth=${refreshed.id_token}`)).status, 200);
    const unknown = await call('POST', '/securetoken/v1/token?key=standin-api-key',
        'grant_type=refresh_token&refresh_token=zz', { 'content-type': 'application/x-www-form-urlencoded' });
    assert.equal(JSON.parse(unknown.text).error.message, 'INVALID_REFRESH_TOKEN');
});

test('realtime database tree', async () => {
    assert.equal(JSON.parse((await call('GET', '/rtdb/App.json')).text).windows.version, '4.0.0');
    await call('PATCH', '/rtdb/Server_Error_Logs/923001234567/dev1/2026_12_15.json', { a: '1', b: '2' });
    await call('PATCH', '/rtdb/Server_Error_Logs/923001234567/dev1/2026_12_15.json', { a: '3' });
    assert.deepEqual(await control('GET', '/rtdb?path=Server_Error_Logs/923001234567/dev1/2026_12_15'),
        { a: '3', b: '2' });
    await call('PUT', '/rtdb/x/y%20z.json', '{"id":170000000000000012}');
    assert.equal((await call('GET', '/rtdb/x.json')).text, '{"y z":{"id":170000000000000012}}');
    await call('DELETE', '/rtdb/x/y%20z.json');
    assert.equal((await call('GET', '/rtdb/x.json')).text, 'null');
});

test('scripted answers come first, count down and can be slow', async () => {
    await control('POST', '/script', { method: 'GET', path: '/v2/users/fetchData', status: 500, body: 'boom', times: 2 });
    assert.equal((await call('GET', '/v2/users/fetchData?x=1')).text, 'boom');
    assert.equal((await call('GET', '/v2/users/fetchData')).status, 500);
    assert.equal((await call('GET', '/v2/users/fetchData')).status, 404);
    await control('POST', '/script', { method: '*', path: '/rtdb/App.json', status: 200, body: 'null', delayMs: 300 });
    const started = Date.now();
    assert.equal((await call('GET', '/rtdb/App.json')).text, 'null');
    assert.ok(Date.now() - started >= 250);
});

function nextMessage(ws) {
    return new Promise((resolve) => ws.once('message', (m) => resolve(m.toString())));
}

test('socket.io lets in known tokens only and delivers emits losslessly', async () => {
    await control('POST', '/seed', { loginTokens: ['sock'] });
    const url = `ws://127.0.0.1:${ready.socket}/socket.io/?EIO=4&transport=websocket`;
    const refused = new WebSocket(url);
    assert.match(await nextMessage(refused), /^0\{/);
    refused.send('40{"token":"bad"}');
    assert.equal(await nextMessage(refused), '44{"message":"unauthorized"}');
    refused.close();

    const ws = new WebSocket(url);
    assert.match(await nextMessage(ws), /^0\{/);
    ws.send('40{"token":"sock","room":"42"}');
    assert.match(await nextMessage(ws), /^40\{"sid":/);
    const got = nextMessage(ws);
    const r = await call('POST', '/__control/emit', '{"event":"clients","data":{"id":170000000000000012},"room":"42"}');
    assert.equal(JSON.parse(r.text).reached, 1);
    assert.equal(await got, '42["clients",{"id":170000000000000012}]');
    ws.close();
});

test('pusher handshake, ping and subscribe', async () => {
    const ws = new WebSocket(`ws://127.0.0.1:${ready.pusher}/app/standin-key?protocol=6`);
    const hello = JSON.parse(await nextMessage(ws));
    assert.equal(hello.event, 'pusher:connection_established');
    assert.equal(JSON.parse(hello.data).activity_timeout, 120);
    ws.send('{"event":"pusher:ping","data":{}}');
    assert.equal(JSON.parse(await nextMessage(ws)).event, 'pusher:pong');
    ws.send('{"event":"pusher:subscribe","data":{"channel":"qr-1"}}');
    const sub = JSON.parse(await nextMessage(ws));
    assert.deepEqual([sub.event, sub.channel], ['pusher_internal:subscription_succeeded', 'qr-1']);
    // The version the app's client sends is recorded beside its channels.
    assert.deepEqual(await control('GET', '/pusher/clients'),
        [{ socketId: JSON.parse(hello.data).socket_id, protocol: '6', channels: ['qr-1'] }]);
    ws.close();
});

test('pusher closes a connection without a supported protocol version', async () => {
    for (const query of ['', '?protocol=4', '?protocol=8', '?protocol=six']) {
        const ws = new WebSocket(`ws://127.0.0.1:${ready.pusher}/app/standin-key${query}`);
        const closed = new Promise((resolve) => ws.on('close', (code) => resolve(code)));
        const error = JSON.parse(await nextMessage(ws));
        assert.equal(error.event, 'pusher:error', query);
        assert.equal(JSON.parse(error.data).code, 4007, query);
        assert.equal(await closed, 4007, query);
    }
    assert.deepEqual(await control('GET', '/pusher/clients'), []);
});
