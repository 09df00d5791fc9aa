// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
'use strict';

// Text fields of a form body: multipart/form-data (as the app's form posts
// send it) or application/x-www-form-urlencoded. File parts are left out.
// Yields null when the body is not a form of either kind.
function formFields(contentType, raw) {
    const type = String(contentType ?? '');
    if (/^application\/x-www-form-urlencoded/i.test(type)) {
        return Object.fromEntries(new URLSearchParams(raw.toString('utf8')));
    }
    const match = /^multipart\/form-data\s*;.*boundary=(?:"([^"]+)"|([^;\s]+))/i.exec(type);
    if (!match) return null;
    const boundary = '--' + (match[1] ?? match[2]);
    const text = raw.toString('latin1');
    const fields = {};
    const chunks = text.split(boundary);
    // chunks[0] is the preamble; the last one starts with "--".
    for (const chunk of chunks.slice(1)) {
        if (chunk.startsWith('--')) break;
        const headEnd = chunk.indexOf('\r\n\r\n');
        if (headEnd < 0) return null;
        const head = chunk.slice(0, headEnd);
        let body = chunk.slice(headEnd + 4);
        if (body.endsWith('\r\n')) body = body.slice(0, -2);
        const disposition = /content-disposition:\s*form-data\s*;([^\r\n]*)/i.exec(head);
        if (!disposition) return null;
        const name = /\bname="([^"]*)"/i.exec(disposition[1]);
        if (!name || /\bfilename=/i.test(disposition[1])) continue;
        fields[name[1]] = Buffer.from(body, 'latin1').toString('utf8');
    }
    return fields;
}

module.exports = { formFields };
