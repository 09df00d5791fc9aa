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
async function start(extra = []) {
    const child = spawn(process.execPath,
        [path.join(__dirname, '..', 'server.js'), '--http-port', '0', '--socket-port', '0', '--pusher-port', '0',
            ...extra],
        { stdio: ['pipe', 'pipe', 'inherit'] });
    const exited = new Promise((resolve) => child.on('exit', (code) => resolve(code)));
    const lines = readline.createInterface({ input: child.stdout });
    const ready = await new Promise((resolve) => lines.once('line', (l) => resolve(JSON.parse(l))));
    const call = async (method, urlPath, body, headers = {}) => {
        const init = { method, headers: { ...headers } };
        if (body !== undefined) {
            init.body = typeof body === 'string' || body instanceof FormData ? body : JSON.stringify(body);
            if (!(body instanceof FormData)) init.headers['content-type'] = 'application/json';
        }
        const r = await fetch(`http://127.0.0.1:${ready.http}${urlPath}`, init);
        const text = await r.text();
        let json;
        try {
            json = JSON.parse(text);
        } catch {
            json = undefined;
        }
        return { status: r.status, text, json, first: Array.isArray(json) ? json[0] : json };
    };
    const control = async (method, p, body) => (await call(method, '/__control' + p, body)).json;
    const stop = async () => {
        child.stdin.end();
        return exited;
    };
    return { ready, call, control, stop };
}

const PHONE = '923001234567';
const bearer = (token) => ({ authorization: `Bearer ${token}` });

async function seed(service) {
    const seeded = await service.control('POST', '/account', {
        phone: PHONE, userId: 77, password: '2468', loginTokens: ['tok-77'],
        businesses: [{ id: 11, name: 'Shop', offline_id: '170000000000000011', is_deleted: '0' }],
    });
    assert.equal(seeded.ok, true, seeded.error);
}

// Signs a desktop in by password; yields its login token.
async function signIn(service, deviceId) {
    const form = new FormData();
    form.append('number', PHONE);
    const answer = await service.call('POST', `/web/api/v2/jwt/FBAtoken?uid=${PHONE}&otp=2468&deviceId=${deviceId}`, form);
    assert.equal(answer.status, 200, answer.text);
    return answer.json.data.azureToken;
}

const party = (offlineId, name, extra = {}) => ({
    name, business_id: 11, offline_id: offlineId, serverId: '', type: 0, amount: '', subamount: '',
    phone: '3214567890', country_code: '+92', phone2: '', code2: '', cnic: '', paydate: '', notifications: '1',
    sPath: '', house: 'Shop 14', nearby: '', postcode: '', city: 'Lahore', province: 'Punjab', address: 'Shop 14, Lahore',
    account: '', title: '', fb_key: '-Nparty' + offlineId, deleted: 0, pDel: 0, device_id: 'desk-a',
    created_at: '2024-01-01 10:00:00', updated_at: '2024-01-01 10:00:00', ...extra,
});

const upload = async (service, token, table, records) => {
    const paths = { clients: '/v1/clients/bulkCreateUpdateClient', transactions: '/v1/transactions/bulkCreateUpdateTransaction',
        staff: '/v1/staff/bulkCreateUpdateStaff', transactionImages: '/v1/transactions/createUpdateTransactionImages' };
    const answer = await service.call('POST', paths[table], records, bearer(token));
    assert.equal(answer.first.code, 200, answer.text);
    return answer.first.data;
};

const partiesServed = async (service, token) =>
    (await service.call('GET', '/v2/clients/getClientPaginatedByBusinessId/11', undefined, bearer(token))).first.data.data;

test('an uploaded record is served by the download in the download shape, once per offline id', async () => {
    const service = await start();
    try {
        await seed(service);
        const token = await signIn(service, 'desk-a');
        const [ack] = await upload(service, token, 'clients', [party('501', 'Ahmed Raza')]);
        const [served] = await partiesServed(service, token);
        assert.equal(served.id, ack.serverId);
        assert.equal(served.type, '0');
        assert.equal(served.is_deleted, '0');
        assert.equal(served.device_id, 'desk-a');
        assert.equal(served.city, 'Lahore');
        assert.equal(served.account, undefined, 'only a bank account serves account and title');
        assert.match(served.created_at, /^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d$/);

        // A second upload of the offline id updates the one record; a delete sticks.
        await upload(service, token, 'clients', [party('501', 'Ahmed Raza Khan', { serverId: ack.serverId, deleted: 1 })]);
        await upload(service, token, 'clients', [party('501', 'Ahmed Raza Khan', { serverId: ack.serverId, deleted: 0 })]);
        const again = await partiesServed(service, token);
        assert.equal(again.length, 1);
        assert.equal(again[0].name, 'Ahmed Raza Khan');
        assert.equal(again[0].is_deleted, '1');
        assert.equal(again[0].created_at, served.created_at);

        // A staff member's pay period goes back as its download key.
        await upload(service, token, 'staff', [{ business_id: 11, offline_id: '601', serverId: '', name: 'Usman',
            phone: '', salary: '32000.0', workinghour: '9', joiningDate: '2024-01-01', bankName: '', type: 'Monthly',
            entryDate: '2024-01-01', accId: '', deleted: 0, fb_key: 'k', device_id: 'desk-a' }]);
        const staff = (await service.control('GET', `/served?phone=${PHONE}&table=staff`)).staff;
        assert.deepEqual([staff[0].type, staff[0].working_hour, staff[0].joining_date, staff[0].account_number],
            ['Monthly', '9', '2024-01-01', '']);
        assert.equal((await service.call('GET', '/__control/served?table=nothing')).status, 400);
    } finally {
        await service.stop();
    }
});

test('every other signed-in device hears of an upload in its own queue', async () => {
    const service = await start();
    try {
        await seed(service);
        const a = await signIn(service, 'desk-a');
        const b = await signIn(service, 'desk-b');
        await upload(service, a, 'clients', [party('501', 'Ahmed Raza')]);
        const queues = await service.control('GET', `/queues?phone=${PHONE}`);
        assert.deepEqual(Object.keys(queues).sort(), ['', 'desk-a', 'desk-b']);

        const feedOf = async (token) =>
            (await service.call('GET', '/v2/users/fetchData/77', undefined, bearer(token))).first.data;
        const forB = await feedOf(b);
        assert.equal(forB.length, 1);
        assert.equal(forB[0].Client[0].device_id, 'desk-a');
        assert.deepEqual(await feedOf(b), [], 'a read empties the queue');

        // The uploader's own queue holds nothing of it; the queue of tokens
        // that name no device holds it.
        assert.deepEqual(queues['desk-a'], []);
        assert.equal(queues[''].length, 1);

        // A renewed token reads the same device's queue.
        await upload(service, b, 'clients', [party('502', 'Bilal Hussain', { device_id: 'desk-b' })]);
        const renewed = (await service.call('POST', '/v1/auth/refreshToken', undefined, bearer(a))).first.token;
        assert.equal((await feedOf(renewed))[0].Client[0].name, 'Bilal Hussain');
        assert.deepEqual((await service.control('GET', `/changes?phone=${PHONE}&device=desk-a`)), []);
        assert.deepEqual((await service.control('GET', `/changes?phone=${PHONE}&device=desk-b`)), []);
    } finally {
        await service.stop();
    }
});

test("a device's own upload takes the older versions of that record out of its queue", async () => {
    const service = await start();
    try {
        await seed(service);
        const a = await signIn(service, 'desk-a');
        const b = await signIn(service, 'desk-b');
        const [ack] = await upload(service, a, 'clients', [party('501', 'Ahmed Raza')]);
        await upload(service, a, 'clients', [party('502', 'Bilal Hussain')]);
        // desk-b, which heard of both live, edits the first: replayed at its
        // next start, desk-a's older version would undo the edit.
        await upload(service, b, 'clients', [party('501', 'Ahmed Raza Khan', { serverId: ack.serverId, device_id: 'desk-b' })]);
        const queued = (await service.control('GET', `/changes?phone=${PHONE}&device=desk-b`));
        assert.deepEqual(queued.flatMap((group) => group.Client.map((r) => r.name)), ['Bilal Hussain']);
        const forA = (await service.control('GET', `/changes?phone=${PHONE}&device=desk-a`));
        assert.deepEqual(forA.flatMap((group) => group.Client.map((r) => r.name)), ['Ahmed Raza Khan']);
    } finally {
        await service.stop();
    }
});

test('an uploaded photo is listed for its entry and counted on it', async () => {
    const service = await start();
    try {
        await seed(service);
        const token = await signIn(service, 'desk-a');
        const [partyAck] = await upload(service, token, 'clients', [party('501', 'Ahmed Raza')]);
        const [entryAck] = await upload(service, token, 'transactions', [{ client_id: partyAck.serverId, offline_id: '701',
            serverId: '', amount: '2350', subamount: '0', notes: 'Rice', bill: '1001', date: '2024-01-02 10:00:00',
            sms: 0, fb_key: 'e1', ref: '', deleted: 0, pDel: 0, device_id: 'desk-a' }]);
        const photo = (offlineId, deleted) => ({ transaction_id: entryAck.serverId, offline_id: offlineId, serverId: '',
            sPath: `http://127.0.0.1/storage/o/${offlineId}.jpg`, fb_key: 'p' + offlineId, deleted });
        await upload(service, token, 'transactionImages', [photo('801', 0), photo('802', 0), photo('803', 1)]);

        const list = (await service.call('GET', `/v2/transactions/getTransactionImagesByTransactionId/${entryAck.serverId}`,
            undefined, bearer(token))).first.data;
        assert.deepEqual(list.map((p) => [p.offline_id, p.is_deleted]), [['801', '0'], ['802', '0'], ['803', '1']]);
        const entries = (await service.call('POST', '/v2/transactions/getTransactionsPaginatedByClientId/11',
            [{ client_id: [partyAck.serverId] }], bearer(token))).first.data.data;
        assert.equal(entries[0].transaction_images_count, '2');
        assert.equal(entries[0].bill, '1001');
    } finally {
        await service.stop();
    }
});

test('what was uploaded and each queue survive a restart from the state file', async () => {
    const file = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'standin-served-')), 'state.json');
    const first = await start(['--state-file', file]);
    let a;
    let b;
    try {
        await seed(first);
        a = await signIn(first, 'desk-a');
        b = await signIn(first, 'desk-b');
        const form = new FormData();
        form.append('phone', PHONE);
        form.append('images[0]', new Blob([Buffer.from('jpeg bytes')]), 'p.jpg');
        const address = (await first.call('POST', '/web/api/save-transaction-images', form)).json.data[0];
        await upload(first, a, 'clients', [party('501', 'Ahmed Raza', { sPath: address })]);
    } finally {
        await first.stop();
    }
    const second = await start(['--state-file', file]);
    try {
        const [served] = await partiesServed(second, a);
        assert.equal(served.name, 'Ahmed Raza');
        const feed = (await second.call('GET', '/v2/users/fetchData/77', undefined, bearer(b))).first.data;
        assert.equal(feed[0].Client[0].offline_id, '501');
        const photoPath = new URL(served.sPath).pathname + '?alt=media';
        assert.equal((await second.call('GET', photoPath)).text, 'jpeg bytes');
    } finally {
        await second.stop();
    }
});

// A Socket.IO client over Engine.IO's polling transport: connects with a
// login token and yields the next packets the server sends.
async function pollingClient(port, token) {
    const base = `http://127.0.0.1:${port}/socket.io/?EIO=4&transport=polling`;
    const open = await (await fetch(base)).text();
    const sid = JSON.parse(open.slice(1)).sid;
    const url = `${base}&sid=${sid}`;
    await fetch(url, { method: 'POST', body: `40${JSON.stringify({ token })}` });
    const packets = async () => (await (await fetch(url)).text()).split('\x1e');
    const connected = await packets();
    assert.ok(connected.some((p) => p.startsWith('40')), `no connect: ${connected}`);
    return { packets };
}

test('a connected device hears an upload live, with the uploader\'s device id', async () => {
    const service = await start();
    try {
        await seed(service);
        const a = await signIn(service, 'desk-a');
        const b = await signIn(service, 'desk-b');
        const client = await pollingClient(service.ready.socket, b);
        const heard = client.packets();
        await upload(service, a, 'clients', [party('501', 'Ahmed Raza')]);
        const [event, payload] = JSON.parse((await heard).find((p) => p.startsWith('42')).slice(2));
        assert.equal(event, 'zqapis_database_private-tolvarane-apis-77:CreateUpdateClientEvent');
        assert.equal(payload.data[0].device_id, 'desk-a');
        assert.equal(payload.data[0].offline_id, '501');
    } finally {
        await service.stop();
    }
});
