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
        if (!init.headers['content-type'] && !(body instanceof FormData)) init.headers['content-type'] = 'application/json';
    }
    return fetch(`http://127.0.0.1:${ready.http}${urlPath}`, init).then(async (r) => ({
        status: r.status,
        text: await r.text(),
    }));
}

const control = async (method, p, body) => {
    const r = await call(method, '/__control' + p, body);
    return { status: r.status, ...JSON.parse(r.text) };
};
const requests = async (route) => JSON.parse((await call('GET', `/__control/otp/requests?route=${route}`)).text);
const form = (fields) => {
    const f = new FormData();
    for (const [k, v] of Object.entries(fields)) f.append(k, v);
    return f;
};

before(async () => {
    child = spawn(process.execPath,
        [path.join(__dirname, '..', 'server.js'), '--http-port', '0', '--socket-port', '0', '--pusher-port', '0'],
        { stdio: ['pipe', 'pipe', 'inherit'] });
    const lines = readline.createInterface({ input: child.stdout });
    ready = await new Promise((resolve) => lines.once('line', (l) => resolve(JSON.parse(l))));
});

after(() => child.stdin.end());

beforeEach(() => control('POST', '/reset'));

test('the code requests answer 200 and keep the query in the order sent', async () => {
    const r = await call('POST', '/web/api/otp/resend/1?number=923001234567&os=1&signature=&deviceId=abc', {});
    assert.equal(r.status, 200);
    assert.deepEqual(JSON.parse(r.text), { code: 200, msg: 'OTP sent' });
    await call('POST', '/web/api/otp/voice?number=923001234567&os=2&deviceId=abc', {});
    const [resend] = await requests('resend');
    assert.deepEqual(resend.query, [['number', '923001234567'], ['os', '1'], ['signature', ''], ['deviceId', 'abc']]);
    assert.equal(resend.body, '{}');
    assert.equal(resend.headers['content-type'], 'application/json');
    const [voice] = await requests('voice');
    assert.deepEqual(voice.query.map(([k]) => k), ['number', 'os', 'deviceId']);
});

test('verification takes the set code and records the multipart number', async () => {
    await control('POST', '/otp/settings', { code: '654321' });
    const wrong = await call('POST', '/web/api/otp/verify?uid=%2B923001234567&otp=123456&deviceId=d', form({ number: '' }));
    assert.deepEqual(JSON.parse(wrong.text), { code: 401, msg: 'Invalid OTP' });
    const right = await call('POST', '/web/api/otp/verify?uid=%2B923001234567&otp=654321&deviceId=d',
        form({ number: '923001234567' }));
    assert.deepEqual(JSON.parse(right.text), { code: 200, msg: 'OTP verified' });
    const [first, second] = await requests('verify');
    assert.deepEqual(first.query[0], ['uid', '+923001234567']);
    assert.deepEqual(first.fields, { number: '' });
    assert.deepEqual(second.fields, { number: '923001234567' });
});

test('scripted answers: code, raw body, missing field, HTTP status, times', async () => {
    await control('POST', '/otp/behave', { route: 'send', code: 300, msg: 'Too many', times: 2 });
    await control('POST', '/otp/behave', { route: 'send', body: '<html>busy</html>', status: 503 });
    await control('POST', '/otp/behave', { route: 'send', omit: ['code'] });
    const texts = [];
    for (let i = 0; i < 5; i++) {
        const r = await call('POST', '/web/api/otp/send?number=1', {});
        texts.push([r.status, r.text]);
    }
    assert.deepEqual(texts, [
        [200, '{"code":300,"msg":"Too many"}'],
        [200, '{"code":300,"msg":"Too many"}'],
        [503, '<html>busy</html>'],
        [200, '{"msg":"OTP sent"}'],
        [200, '{"code":200,"msg":"OTP sent"}'],
    ]);
    assert.equal((await requests('send')).length, 5);
});

test('a delay holds the answer and a drop closes the connection', async () => {
    await control('POST', '/otp/behave', { route: 'voice', delayMs: 300 });
    const started = Date.now();
    await call('POST', '/web/api/otp/voice', {});
    assert.ok(Date.now() - started >= 280);
    await control('POST', '/otp/behave', { route: 'voice', drop: true });
    await assert.rejects(call('POST', '/web/api/otp/voice', {}));
});

test('wallet sign-in and user check answer on the API host', async () => {
    await control('POST', '/otp/settings', { walletUserId: 9001 });
    const login = JSON.parse((await call('POST', '/apihost/api/login?mobile=92300&password=92300&device_id=d&device_name=m')).text);
    assert.equal(login.code, 200);
    assert.equal(login.data.userId, 9001);
    assert.match(login.data.token, /^wallet-/);
    const check = JSON.parse((await call('POST', '/apihost/api/checkUserExistence?mobile=%2B92300&device_id=d',
        form({ number: '+92300' }))).text);
    assert.equal(check.code, 200);
    assert.equal(check.data.cnicStatus, 'verified');

    await control('POST', '/otp/behave', { route: 'checkUserExistence', data: { OverdueAmount: 100 } });
    const scripted = await call('POST', '/apihost/api/checkUserExistence', form({ number: '1' }));
    assert.equal(scripted.text, '{"code":200,"message":"User found","data":{"OverdueAmount":100}}');
    await control('POST', '/otp/behave', { route: 'login', code: 300, message: 'No wallet' });
    assert.equal((await call('POST', '/apihost/api/login')).text, '{"code":300,"message":"No wallet"}');
    const [first] = await requests('checkUserExistence');
    assert.deepEqual(first.query, [['mobile', '+92300'], ['device_id', 'd']]);
    assert.deepEqual(first.fields, { number: '+92300' });
});

test('bad scripts are refused and a reset forgets scripts and requests', async () => {
    assert.equal((await control('POST', '/otp/behave', { route: 'nope' })).status, 400);
    assert.equal((await control('POST', '/otp/behave', { route: 'send', colour: 1 })).status, 400);
    assert.equal((await control('POST', '/otp/behave', { route: 'send', times: 0 })).status, 400);
    await control('POST', '/otp/behave', { route: 'send', code: 500 });
    await call('POST', '/web/api/otp/send', {});
    await control('POST', '/otp/behave', { route: 'send', code: 500 });
    await control('POST', '/reset');
    assert.deepEqual(await requests('send'), []);
    assert.equal(JSON.parse((await call('POST', '/web/api/otp/send', {})).text).code, 200);
});
