// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const { spawn } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const readline = require('node:readline');

// One start of the service; stop() closes its stdin and waits for the exit.
async function start(extra) {
    const child = spawn(process.execPath,
        [path.join(__dirname, '..', 'server.js'), '--http-port', '0', '--socket-port', '0', '--pusher-port', '0',
            ...extra],
        { stdio: ['pipe', 'pipe', 'pipe'] });
    let stderr = '';
    child.stderr.on('data', (d) => { stderr += d; });
    const exited = new Promise((resolve) => child.on('exit', (code) => resolve(code)));
    const lines = readline.createInterface({ input: child.stdout });
    const ready = await Promise.race([
        new Promise((resolve) => lines.once('line', (l) => resolve(JSON.parse(l)))),
        exited.then((code) => ({ exitCode: code })),
    ]);
    const call = async (method, urlPath, body, headers = {}) => {
        const init = { method, headers: { ...headers } };
        if (body !== undefined) {
            init.body = typeof body === 'string' ? body : JSON.stringify(body);
            if (!init.headers['content-type']) init.headers['content-type'] = 'application/json';
        }
        const r = await fetch(`http://127.0.0.1:${ready.http}${urlPath}`, init);
        return { status: r.status, text: await r.text() };
    };
    const control = async (method, p, body) => JSON.parse((await call(method, '/__control' + p, body)).text);
    const stop = async () => {
        child.stdin.end();
        return exited;
    };
    return { ready, call, control, stop, exited, stderr: () => stderr };
}

const tempFile = () => path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'standin-state-')), 'state.json');
const bearer = (token) => ({ authorization: `Bearer ${token}` });

test('a second start finds the accounts, tokens and database of the first', async () => {
    const file = tempFile();
    const first = await start(['--state-file', file]);
    await first.control('POST', '/account',
        '{"phone":"923001234567","userId":170000000000000012,"loginTokens":["t1"]}');
    const renewed = JSON.parse((await first.call('POST', '/v1/auth/refreshToken', undefined, bearer('t1'))).text)[0];
    assert.equal(renewed.code, 200);
    await first.control('POST', '/rtdb/require-auth', { prefix: 'Users' });
    const signIn = JSON.parse((await first.call('POST',
        '/identitytoolkit/v1/accounts:signInWithCustomToken?key=standin-api-key',
        { token: 'c', returnSecureToken: true })).text);
    await first.call('PUT', `/rtdb/Users/923001234567/Devices/d1.json?auth=${signIn.idToken}`,
        '{"id":170000000000000013}');
    // Requests and scripts are not kept.
    await first.control('POST', '/script', { method: 'GET', path: '/v2/x', status: 500, body: 'boom' });
    assert.equal(await first.stop(), 0);

    const second = await start(['--state-file', file]);
    try {
        const [account] = await second.control('GET', '/accounts');
        assert.equal(account.phone, '923001234567');
        assert.equal((await second.call('POST', '/v1/auth/refreshToken', undefined, bearer(renewed.token))).status,
            200);
        assert.equal((await second.call('GET', `/rtdb/Users/923001234567/Devices.json?auth=${signIn.idToken}`)).text,
            '{"d1":{"id":170000000000000013}}');
        assert.equal((await second.call('GET', '/rtdb/Users/923001234567.json')).status, 401);
        const refreshed = await second.call('POST', '/securetoken/v1/token?key=standin-api-key',
            `grant_type=refresh_token&refresh_token=${signIn.refreshToken}`,
            { 'content-type': 'application/x-www-form-urlencoded' });
        assert.equal(refreshed.status, 200);
        assert.deepEqual(await second.control('GET', '/requests?prefix=/identitytoolkit'), []);
        assert.equal((await second.call('GET', '/v2/x')).status, 404);
        // Every digit of an id survives the file.
        assert.match(fs.readFileSync(file, 'utf8'), /"userId": ?170000000000000012\b/);
    } finally {
        await second.stop();
    }
});

test('the demo is seeded once: a later start keeps what the first one changed', async () => {
    const file = tempFile();
    const first = await start(['--state-file', file, '--demo']);
    // Written at once, before any request.
    assert.ok(fs.existsSync(file));
    const [demo] = await first.control('GET', '/accounts');
    await first.control('POST', '/account', { phone: '923009999999', userId: 5, loginTokens: ['t5'] });
    await first.stop();

    const second = await start(['--state-file', file, '--demo']);
    try {
        const phones = (await second.control('GET', '/accounts')).map((a) => a.phone);
        assert.deepEqual(phones, [demo.phone, '923009999999']);
        assert.equal((await second.call('POST', '/v1/auth/refreshToken', undefined, bearer('t5'))).status, 200);
    } finally {
        await second.stop();
    }
});

test('an unreadable state file stops the start with a message', async () => {
    const file = tempFile();
    for (const text of ['not json', '{"version":2}']) {
        fs.writeFileSync(file, text);
        const run = await start(['--state-file', file]);
        assert.equal(run.ready.exitCode, 1, text);
        assert.match(run.stderr(), /cannot read the state file/);
        // The file is left for the user to look at.
        assert.equal(fs.readFileSync(file, 'utf8'), text);
    }
});

test('an upload re-sent after a restart finds its stored row and server id', async () => {
    const file = tempFile();
    const first = await start(['--state-file', file]);
    await first.control('POST', '/account', { phone: '923001234567', userId: 77, loginTokens: ['t1'] });
    const sent = JSON.parse((await first.call('POST', '/v1/transactions/bulkCreateUpdateTransaction',
        [{ offline_id: '171' }], bearer('t1'))).text)[0];
    assert.equal(await first.stop(), 0);

    const second = await start(['--state-file', file]);
    try {
        const again = JSON.parse((await second.call('POST', '/v1/transactions/bulkCreateUpdateTransaction',
            [{ offline_id: '171' }, { offline_id: '172' }], bearer('t1'))).text)[0];
        assert.equal(again.data[0].serverId, sent.data[0].serverId);
        assert.notEqual(again.data[1].serverId, sent.data[0].serverId);
        const rows = (await second.control('GET', '/uploads?table=transactions')).transactions;
        assert.deepEqual(rows.map((r) => r.writes), [2, 1]);
    } finally {
        await second.stop();
    }
});

test('a second start answers a re-sent offline id with the server id of the first', async () => {
    const file = tempFile();
    const first = await start(['--state-file', file]);
    await first.control('POST', '/account', '{"phone":"923001234567","userId":77,"loginTokens":["t1"]}');
    const body = '[{"offline_id":170000000000000101,"name":"Shop"}]';
    const sent = JSON.parse((await first.call('POST', '/v1/business/bulkCreateUpdateBusiness', body, bearer('t1'))).text)[0];
    assert.equal(sent.code, 200);
    const serverId = sent.data[0].serverId;
    assert.equal(await first.stop(), 0);

    const second = await start(['--state-file', file]);
    const again = JSON.parse((await second.call('POST', '/v1/business/bulkCreateUpdateBusiness', body, bearer('t1'))).text)[0];
    assert.equal(again.data[0].serverId, serverId);
    const other = JSON.parse((await second.call('POST', '/v1/business/bulkCreateUpdateBusiness',
        '[{"offline_id":"170000000000000102"}]', bearer('t1'))).text)[0];
    assert.equal(other.data[0].serverId, serverId + 1);
    const rows = await second.control('GET', '/uploads?table=business');
    assert.deepEqual(rows.business.map((r) => [r.offline_id, r.writes]),
        [['170000000000000101', 2], ['170000000000000102', 1]]);
    assert.equal(rows.business[0].record.name, 'Shop');
    assert.equal(await second.stop(), 0);
});
