#!/usr/bin/env node
// Prints the default service address of contract/constants.json, for the shell scripts.
import { readFileSync } from 'node:fs';

const { service_address: a } = JSON.parse(readFileSync(new URL('./constants.json', import.meta.url), 'utf8'));
console.log(`${a.scheme}://${a.host}:${a.port}${a.path}`);
