// Checks the AMF vectors written by amf_interop against the independent bytearray-node
// package, and writes the same cases encoded by that package for amf_interop to read back.
// Usage: node amf_interop.js <vector dir> <node_modules dir>
'use strict'
const fs = require('fs')
const path = require('path')
const assert = require('assert')

const [dir, modules] = process.argv.slice(2)
const ByteArray = require(path.join(modules, 'bytearray-node'))
const { ObjectEncoding } = require(path.join(modules, 'bytearray-node', 'enums'))
const { Stream } = require(path.join(modules, 'amf3-ts'))

const isStream = (v) => v !== null && typeof v === 'object' && v.constructor && v.constructor.name === 'Stream' && Array.isArray(v.data)
const isIndex = (k) => /^(0|[1-9][0-9]*)$/.test(k)

// Decoded value -> the tagged form of the vector files.
function canon (v) {
  if (v === undefined) return { $type: 'undefined' }
  if (v === null || typeof v !== 'object') return v
  if (v instanceof Date) return { $type: 'date', ms: v.getTime() }
  if (isStream(v)) return { $type: 'bytes', hex: Buffer.from(v.data).toString('hex') }
  if (Array.isArray(v)) {
    const keys = Object.keys(v)
    if (keys.every(isIndex) && keys.length === v.length) return v.map(canon)
    const o = {}
    for (const k of keys) o[k] = canon(v[k])
    return o
  }
  const o = {}
  for (const k of Object.keys(v)) o[k] = canon(v[k])
  return o
}

// The tagged form, with arrays that have named entries as the objects this side compares.
function expected (v) {
  if (v === null || typeof v !== 'object') return v
  if (Array.isArray(v)) return v.map(expected)
  if (v.$type === 'mixed') {
    const o = {}
    for (const k of Object.keys(v.named)) o[k] = expected(v.named[k])
    v.dense.forEach((x, i) => { o[String(i)] = expected(x) })
    return o
  }
  if (v.$type) return v
  const o = {}
  for (const k of Object.keys(v)) o[k] = expected(v[k])
  return o
}

// The tagged form -> a value for the package to encode.
function revive (v) {
  if (v === null || typeof v !== 'object') return v
  if (Array.isArray(v)) return v.map(revive)
  switch (v.$type) {
    case 'undefined': return undefined
    case 'date': return new Date(v.ms)
    case 'bytes': return new Stream([...Buffer.from(v.hex, 'hex')])
    case 'mixed': {
      const a = v.dense.map(revive)
      for (const k of Object.keys(v.named)) a[k] = revive(v.named[k])
      return a
    }
  }
  const o = {}
  for (const k of Object.keys(v)) o[k] = revive(v[k])
  return o
}

function decode (bytes, encoding) {
  const ba = new ByteArray(bytes)
  ba.objectEncoding = encoding
  const value = ba.readObject()
  assert.strictEqual(ba.position, bytes.length, 'bytes left after the value')
  return value
}

function encode (value, encoding) {
  const ba = new ByteArray()
  ba.objectEncoding = encoding
  ba.writeObject(value)
  return ba.buffer
}

let failures = 0
let checked = 0
function check (what, fn) {
  try {
    fn()
    checked++
  } catch (e) {
    failures++
    console.error(`FAIL ${what}: ${e.message}`)
  }
}

const names = fs.readFileSync(path.join(dir, 'cases.txt'), 'utf8').split('\n').filter(Boolean)
const cases = {}
for (const name of names) {
  const c = JSON.parse(fs.readFileSync(path.join(dir, name + '.json'), 'utf8'))
  cases[name] = c
  const want = expected(c.value)
  const encodings = c.amf0 ? [['amf3', ObjectEncoding.AMF3], ['amf0', ObjectEncoding.AMF0]] : [['amf3', ObjectEncoding.AMF3]]
  for (const [ext, encoding] of encodings) {
    check(`${name}.${ext} read here`, () => {
      assert.deepStrictEqual(canon(decode(fs.readFileSync(path.join(dir, `${name}.${ext}`)), encoding)), want)
    })
    check(`${name}.${ext} written here`, () => {
      const bytes = encode(revive(c.value), encoding)
      assert.deepStrictEqual(canon(decode(bytes, encoding)), want, 'own round trip')
      fs.writeFileSync(path.join(dir, `${name}.node.${ext}`), bytes)
    })
  }
}

// The request envelope: version, no headers, one body whose value is a strict array of
// arguments, each behind the AMF3 switch.
check('request.amf read here', () => {
  const ba = new ByteArray(fs.readFileSync(path.join(dir, 'request.amf')))
  assert.strictEqual(ba.readUnsignedShort(), 3)
  assert.strictEqual(ba.readUnsignedShort(), 0)
  assert.strictEqual(ba.readUnsignedShort(), 1)
  assert.strictEqual(ba.readUTF(), 'UsersService.getTop')
  assert.strictEqual(ba.readUTF(), '/1')
  const length = ba.readUnsignedInt()
  assert.strictEqual(length, ba.bytesAvailable)
  assert.strictEqual(ba.readUnsignedByte(), 0x0A)
  assert.strictEqual(ba.readUnsignedInt(), 1)
  assert.strictEqual(ba.readUnsignedByte(), 0x11)
  ba.objectEncoding = ObjectEncoding.AMF3
  const record = ba.readObject()
  assert.strictEqual(ba.bytesAvailable, 0)
  assert.ok(Array.isArray(record) && record.length === 0, 'an array with only named entries')
  assert.deepStrictEqual(canon(record), expected(cases.argumentRecord.value))
})

// A reply envelope written here: a header, an AMF3 result and an AMF0 fault.
check('reply.node.amf written here', () => {
  const value = (v, encoding) => {
    const ba = new ByteArray()
    if (encoding === ObjectEncoding.AMF3) ba.writeUnsignedByte(0x11)
    ba.objectEncoding = encoding
    ba.writeObject(v)
    return ba.buffer
  }
  const out = new ByteArray()
  out.writeUnsignedShort(3)
  out.writeUnsignedShort(1)
  out.writeUTF('Credits')
  out.writeUnsignedByte(0)
  const header = value('\u0219ir', ObjectEncoding.AMF0)
  out.writeUnsignedInt(header.length)
  out.writeBytes(new ByteArray(header))
  out.writeUnsignedShort(2)
  const bodies = [['/1/onResult', revive(cases.topList.value), ObjectEncoding.AMF3],
    ['/2/onStatus', revive(cases.fault.value), ObjectEncoding.AMF0]]
  for (const [target, v, encoding] of bodies) {
    out.writeUTF(target)
    out.writeUTF('null')
    const bytes = value(v, encoding)
    out.writeUnsignedInt(0xFFFFFFFF)
    out.writeBytes(new ByteArray(bytes))
  }
  fs.writeFileSync(path.join(dir, 'reply.node.amf'), out.buffer)
})

console.log(`${checked} checks, ${failures} failures`)
process.exit(failures === 0 ? 0 : 1)
