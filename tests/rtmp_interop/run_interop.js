// Runs node-media-server's RTMP session code on a free loopback port and lets the client
// program connect to it. The server side checks what it received (the connect command and
// record, a call larger than one chunk, the answer to its ping); the client side checks the
// answers it got. Strings stay ASCII: this server counts AMF0 string lengths in characters.
// Usage: node run_interop.js <npm prefix with node-media-server> <client program>
"use strict";
const net = require("net");
const path = require("path");
const { spawn } = require("child_process");

const [prefix, clientProgram] = process.argv.slice(2).map((p) => path.resolve(p));
const nms = path.join(prefix, "node_modules", "node-media-server", "src");
const RtmpSession = require(path.join(nms, "session", "rtmp_session.js"));
const logger = require(path.join(nms, "core", "logger.js"));
logger.level = "error";

const PING_VALUE = 0x00c0ffee;
const seen = { connect: null, call: null, pong: null };
const failures = [];

const server = net.createServer((socket) => {
  const session = new RtmpSession(socket);
  const rtmp = session.rtmp;
  const onConnect = rtmp.onConnect.bind(rtmp);
  rtmp.onConnect = (message) => {
    seen.connect = message;
    onConnect(message);  // window, peer bandwidth, chunk size 0xffff, _result
    rtmp.sendStreamStatus(6, PING_VALUE);  // user control 6: ping request
  };
  const eventHandler = rtmp.eventHandler.bind(rtmp);
  rtmp.eventHandler = () => {
    const p = rtmp.parserPacket.payload;
    if (p.readUInt16BE(0) === 7) seen.pong = p.readUInt32BE(2);
    eventHandler();
  };
  const invokeHandler = rtmp.invokeHandler.bind(rtmp);
  rtmp.invokeHandler = () => {
    const AMF = require(path.join(nms, "protocol", "amf.js"));
    const payload = rtmp.parserPacket.payload.subarray(0, rtmp.parserPacket.header.length);
    const message = AMF.decodeAmf0Cmd(payload);
    if (message.cmd === "call") {
      seen.call = message;
      const c = seen.connect || { cmdObj: {}, args: {} };
      rtmp.sendInvokeMessage(0, {
        cmd: "_result",
        transId: message.transId,
        cmdObj: null,
        info: {
          app: c.cmdObj.app,
          tcUrl: c.cmdObj.tcUrl,
          objectEncoding: c.cmdObj.objectEncoding,
          uname: c.args ? c.args.uname : null,
          len: typeof message.args === "string" ? message.args.length : -1,
          big1: "b".repeat(30000),
          big2: "c".repeat(30000),
          big3: "d".repeat(30000),
        },
      });
      return;
    }
    invokeHandler();
  };
  session.run();
});

server.listen(0, "127.0.0.1", () => {
  const port = server.address().port;
  const url = `rtmp://127.0.0.1:${port}/holdemv2/c2m15`;
  const child = spawn(clientProgram, [url], { stdio: ["ignore", "inherit", "inherit"] });
  const timer = setTimeout(() => {
    failures.push("client did not finish in time");
    child.kill();
  }, 60000);
  child.on("exit", (code) => {
    clearTimeout(timer);
    if (code !== 0) failures.push(`client exited with ${code}`);
    if (!seen.connect) failures.push("no connect command");
    else {
      if (seen.connect.transId !== 1) failures.push("connect transaction id is not 1");
      if (seen.connect.cmdObj.app !== "holdemv2/c2m15") failures.push(`app is ${seen.connect.cmdObj.app}`);
      if (seen.connect.cmdObj.tcUrl !== url) failures.push(`tcUrl is ${seen.connect.cmdObj.tcUrl}`);
      if (seen.connect.cmdObj.objectEncoding !== 0) failures.push("objectEncoding is not 0");
      if (!seen.connect.args || seen.connect.args.type !== "2" || seen.connect.args.uname !== "ana")
        failures.push(`connect record is ${JSON.stringify(seen.connect.args)}`);
    }
    if (!seen.call) failures.push("no call arrived");
    else if (typeof seen.call.args !== "string" || seen.call.args.length !== 20000)
      failures.push("the 20000-character argument did not arrive whole");
    if (seen.pong !== PING_VALUE) failures.push(`ping answered with ${seen.pong}`);
    server.close();
    if (failures.length) {
      console.error("rtmp interop FAILED:\n  " + failures.join("\n  "));
      process.exit(1);
    }
    console.log("rtmp interop with node-media-server: handshake, connect, _result, chunk sizes, ping: ok");
    process.exit(0);
  });
});
