// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { spawn } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const readline = require('node:readline');

const { buildDemo } = require('../demo');
const { parseJson, toJson, isLosslessNumber } = require('../json');

let child;
let ready;

const control = (method, p, body) => fetch(`http://127.0.0.1:${ready.http}/__control${p}`, {
    method,
    headers: { 'content-type': 'application/json' },
    body: body === undefined ? undefined : (typeof body === 'string' ? body : JSON.stringify(body)),
}).then(async (r) => parseJson(await r.text()));

before(async () => {
    child = spawn(process.execPath,
        [path.join(__dirname, '..', 'server.js'), '--http-port', '0', '--socket-port', '0', '--pusher-port', '0'],
        { stdio: ['pipe', 'pipe', 'inherit'] });
    const lines = readline.createInterface({ input: child.stdout });
    ready = await new Promise((resolve) => lines.once('line', (l) => resolve(JSON.parse(l))));
});

after(() => child.stdin.end());

// The kind of a JSON value as the app reads it: a number, a text, ...
const kind = (value) => (isLosslessNumber(value) || typeof value === 'number' ? 'number'
    : value === null ? 'null' : typeof value);

test('demo stock moves and staff carry what the desktop writes: OUT value in amount, IN in subamount, book names, a pay period', () => {
    const demo = buildDemo();
    const moves = Object.values(demo.stock).flat();
    assert.ok(moves.some((m) => Number(m.stock_in) > 0) && moves.some((m) => Number(m.stock_out) > 0));
    for (const move of moves) {
        const price = Number(move.unit_price);
        assert.equal(Number(move.amount), Number(move.stock_out) * price, `move ${move.id} amount`);
        assert.equal(Number(move.subamount), Number(move.stock_in) * price, `move ${move.id} subamount`);
        // The book that made the move, as the desktop writes its name.
        assert.ok(['Stock', 'Invoice'].includes(move.source), `move ${move.id} source ${move.source}`);
    }
    // A pay period the salary rule prices, not a code.
    const staff = Object.values(demo.staff).flat();
    assert.ok(staff.every((s) => ['Monthly', 'Weekly', 'Daily', 'Hourly'].includes(s.type)));
});

test('the README example change is a Transaction record as the downloads send one', async () => {
    const readme = fs.readFileSync(path.join(__dirname, '..', '..', '..', 'README.md'), 'utf8');
    const line = /__control\/change[^\n]*\n\s*-d '([^']*)'/.exec(readme);
    assert.ok(line, 'the README shows a change');
    const example = parseJson(line[1]);
    assert.equal(example.word, 'Transaction');
    const [record] = example.records;

    const demo = buildDemo();
    const downloaded = Object.values(demo.transactions).flat()[0];
    assert.deepEqual(Object.keys(record).sort(), Object.keys(downloaded).sort());
    for (const key of Object.keys(downloaded))
        assert.equal(kind(record[key]), kind(downloaded[key]), key);
    assert.ok(/^\d+(\.\d+)?$/.test(record.amount) && /^\d+(\.\d+)?$/.test(record.subamount));

    // Played for a real party of the demo, the change feed serves it with that party.
    const seeded = await control('POST', '/account', toJson(demo));
    assert.equal(seeded.ok, true, seeded.error);
    const parties = Object.values(demo.clients)[0];
    record.client_id = String(parties[0].id);
    const played = await control('POST', '/change', toJson(example));
    assert.equal(played.ok, true, played.error);
    const changes = await control('GET', '/changes');
    assert.equal(changes.length, 1);
    assert.equal(String(changes[0].Transaction[0].client_id), String(parties[0].id));
});
