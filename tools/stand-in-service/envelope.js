// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
'use strict';

const { toJson } = require('./json');

// The service's answer: an array whose element 0 carries code, message, data.
function envelope(code, message, data = [], extra = {}) {
    return [{ code, message, data, ...extra }];
}

function sendJson(res, status, value, headers = {}) {
    if (res.writableEnded || res.destroyed) return;
    const body = toJson(value);
    res.writeHead(status, {
        'Content-Type': 'application/json; charset=utf-8',
        'Content-Length': Buffer.byteLength(body),
        ...headers,
    });
    res.end(body);
}

function sendEnvelope(res, code, message, data = [], extra = {}) {
    const status = code >= 100 && code < 600 ? code : 200;
    sendJson(res, status, envelope(code, message, data, extra));
}

function sendRaw(res, status, body, contentType = 'application/json', headers = {}) {
    if (res.writableEnded || res.destroyed) return;
    const bytes = Buffer.isBuffer(body) ? body : Buffer.from(String(body ?? ''), 'utf8');
    res.writeHead(status, { 'Content-Type': contentType, 'Content-Length': bytes.length, ...headers });
    res.end(bytes);
}

const notFound = (res) => sendEnvelope(res, 404, 'Not found');
const unauthenticated = (res) => sendEnvelope(res, 401, 'Unauthenticated');

module.exports = { envelope, sendJson, sendEnvelope, sendRaw, notFound, unauthenticated };
