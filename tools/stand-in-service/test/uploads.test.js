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
        init.body = typeof body === 'string' || body instanceof FormData ? body : JSON.stringify(body);
        if (!(body instanceof FormData)) init.headers['content-type'] = 'application/json';
    }
    return fetch(`http://127.0.0.1:${ready.http}${urlPath}`, init).then(async (r) => ({
        status: r.status,
        text: await r.text(),
    }));
}

const control = async (method, p, body) => JSON.parse((await call(method, '/__control' + p, body)).text);
const bearer = { authorization: 'Bearer tok-77' };
const PARTIES = '/v1/clients/bulkCreateUpdateClient';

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
    const seeded = await control('POST', '/account', { phone: '923001234567', userId: 77, loginTokens: ['tok-77'] });
    assert.equal(seeded.ok, true, seeded.error);
});

test('a re-sent offline id keeps its server id and counts a second write', async () => {
    const first = JSON.parse((await call('POST', PARTIES, [{ offline_id: '11', name: 'A' }, { offline_id: '12' }], bearer)).text)[0];
    assert.equal(first.code, 200);
    assert.equal(first.data.length, 2);
    const again = JSON.parse((await call('POST', PARTIES, [{ offline_id: '11', name: 'B' }], bearer)).text)[0];
    assert.equal(again.data[0].serverId, first.data[0].serverId);
    const stored = (await control('GET', '/uploads?table=clients')).clients;
    assert.equal(stored.length, 2);
    assert.equal(stored[0].writes, 2);
    assert.equal(stored[0].record.name, 'B');
});

test('a business the service already serves keeps its server id when uploaded again', async () => {
    const BUSINESS = '/v1/business/bulkCreateUpdateBusiness';
    const seeded = await control('POST', '/account', {
        phone: '923001234567', userId: 77, loginTokens: ['tok-77'],
        businesses: [{ id: 31041, name: 'Shop', offline_id: '170000000000000001' },
            { id: 31042, name: 'Other', offline_id: '170000000000000002' }],
    });
    assert.equal(seeded.ok, true, seeded.error);
    // A currency change: the known rows again (by offline id, or by the server id
    // they carry), and a business made on this device.
    const answer = JSON.parse((await call('POST', BUSINESS, [
        { offline_id: '170000000000000001', serverId: 31041, currency: 'United States Dollar-$' },
        { offline_id: '170000000000000099', serverId: 31042 },
        { offline_id: '170000000000000077', serverId: '' },
    ], bearer)).text)[0];
    assert.equal(answer.code, 200);
    assert.deepEqual(answer.data.map((a) => a.serverId), [31041, 31042, 5000001]);
    const again = JSON.parse((await call('POST', BUSINESS,
        [{ offline_id: '170000000000000001', serverId: 31041 }], bearer)).text)[0];
    assert.equal(again.data[0].serverId, 31041);
    const stored = (await control('GET', '/uploads?table=business')).business;
    assert.equal(stored.length, 3);
    assert.equal(stored[0].writes, 2);
});

test('without the account token the upload is refused and nothing is kept', async () => {
    const refused = await call('POST', PARTIES, [{ offline_id: '1' }], { authorization: 'Bearer nope' });
    assert.equal(refused.status, 401);
    assert.deepEqual(await control('GET', '/uploads'), {});
});

test('behaviours: left-out ids, codes as text, other codes', async () => {
    await control('POST', '/uploads/behave', { path: 'clients', omit: ['2'], codeAsText: true });
    const partial = JSON.parse((await call('POST', PARTIES, [{ offline_id: '1' }, { offline_id: '2' }], bearer)).text)[0];
    assert.equal(partial.code, '200');
    assert.deepEqual(partial.data.map((d) => d.offline_id), ['1']);
    await control('POST', '/uploads/behave', { path: 'clients', code: 500 });
    const failed = await call('POST', PARTIES, [{ offline_id: '3' }], bearer);
    assert.equal(JSON.parse(failed.text)[0].code, 500);
    assert.equal((await control('GET', '/uploads?table=clients')).clients.length, 2);
});

test('a dropped answer after storing keeps the rows', async () => {
    await control('POST', '/uploads/behave', { path: 'clients', drop: true });
    await assert.rejects(call('POST', PARTIES, [{ offline_id: '9' }], bearer));
    assert.equal((await control('GET', '/uploads?table=clients')).clients.length, 1);
});

test('the photo files come back as addresses the storage serves', async () => {
    const form = new FormData();
    form.append('images[0]', new Blob([Buffer.from('jpegbytes')]), 'abc1234567890.jpg');
    form.append('phone', '923001234567');
    const answer = JSON.parse((await call('POST', '/web/api/save-transaction-images', form)).text);
    assert.equal(answer.code, 200);
    assert.equal(answer.data.length, 1);
    const served = await fetch(answer.data[0]);
    assert.equal(await served.text(), 'jpegbytes');
    const files = await control('GET', '/uploads/photos');
    assert.equal(files[0].phone, '923001234567');
    assert.equal(files[0].field, 'images[0]');
});
