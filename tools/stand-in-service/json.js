// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
'use strict';

// Every JSON body goes through here: offline ids are 18-digit integers that a
// JS number cannot hold, so numbers stay LosslessNumber objects end to end.
const { parse, stringify, isLosslessNumber, LosslessNumber } = require('lossless-json');

const options = { onDuplicateKey: ({ newValue }) => newValue };

function parseJson(text) {
    return parse(text, undefined, options);
}

// Parsed value, or undefined when the text is empty or not JSON.
function tryParseJson(text) {
    if (text === undefined || text === null || String(text).trim() === '') return undefined;
    try {
        return parseJson(String(text));
    } catch {
        return undefined;
    }
}

function toJson(value, space) {
    const text = stringify(value, undefined, space);
    return text === undefined ? 'null' : text;
}

// A plain JS value for control fields (counts, delays, status codes).
function plain(value) {
    return isLosslessNumber(value) ? Number(value.value) : value;
}

function isObject(value) {
    return value !== null && typeof value === 'object' && !Array.isArray(value)
        && !isLosslessNumber(value);
}

module.exports = { parseJson, tryParseJson, toJson, plain, isObject, isLosslessNumber, LosslessNumber };
