"""Key material of a run, made with the `openssl` command: a test CA and a server certificate
for 127.0.0.1 and localhost (made new at every start), and the RSA key pair that signs and
verifies store receipts (made once, kept while it exists)."""

from __future__ import annotations

import os
import subprocess
import tempfile


class CertError(RuntimeError):
    pass


def _run(args: list[str], cwd: str):
    try:
        subprocess.run(["openssl", *args], cwd=cwd, check=True, stdout=subprocess.DEVNULL,
                       stderr=subprocess.PIPE, timeout=60)
    except FileNotFoundError:
        raise CertError("the openssl command is not installed") from None
    except subprocess.CalledProcessError as e:
        raise CertError(f"openssl {args[0]} failed: {e.stderr.decode(errors='replace').strip()}") from None


SERVER_EXTENSIONS = """basicConstraints = critical, CA:FALSE
keyUsage = critical, digitalSignature, keyEncipherment
extendedKeyUsage = serverAuth
subjectAltName = IP:127.0.0.1, DNS:localhost
"""


def make_tls(run_dir: str) -> dict[str, str]:
    """Writes ca.pem, ca-key.pem, server.pem and server-key.pem; returns their paths."""
    os.makedirs(run_dir, exist_ok=True)
    paths = {n: os.path.join(run_dir, f) for n, f in
             (("ca", "ca.pem"), ("ca_key", "ca-key.pem"), ("cert", "server.pem"), ("key", "server-key.pem"))}
    with tempfile.TemporaryDirectory(dir=run_dir) as tmp:
        _run(["req", "-x509", "-newkey", "rsa:2048", "-nodes", "-sha256", "-days", "30",
              "-subj", "/CN=Test peer CA", "-keyout", "ca-key.pem", "-out", "ca.pem",
              "-addext", "basicConstraints=critical,CA:TRUE",
              "-addext", "keyUsage=critical,keyCertSign,cRLSign"], tmp)
        _run(["req", "-newkey", "rsa:2048", "-nodes", "-sha256", "-subj", "/CN=localhost",
              "-keyout", "server-key.pem", "-out", "server.csr"], tmp)
        with open(os.path.join(tmp, "ext.cnf"), "w") as f:
            f.write(SERVER_EXTENSIONS)
        _run(["x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca-key.pem",
              "-CAcreateserial", "-sha256", "-days", "30", "-extfile", "ext.cnf",
              "-out", "server.pem"], tmp)
        for name in ("ca-key.pem", "server-key.pem"):
            os.chmod(os.path.join(tmp, name), 0o600)
        # Moved into place only when all four exist, so a reader never sees a mixed set.
        for name, dest in (("ca-key.pem", paths["ca_key"]), ("server-key.pem", paths["key"]),
                           ("server.pem", paths["cert"]), ("ca.pem", paths["ca"])):
            os.replace(os.path.join(tmp, name), dest)
    return paths


def make_store_keys(run_dir: str) -> dict[str, str]:
    """store-private.pem and store-public.pem, made only when missing."""
    os.makedirs(run_dir, exist_ok=True)
    private = os.path.join(run_dir, "store-private.pem")
    public = os.path.join(run_dir, "store-public.pem")
    if not (os.path.exists(private) and os.path.exists(public)):
        with tempfile.TemporaryDirectory(dir=run_dir) as tmp:
            _run(["genpkey", "-algorithm", "RSA", "-pkeyopt", "rsa_keygen_bits:2048",
                  "-out", "store-private.pem"], tmp)
            _run(["pkey", "-in", "store-private.pem", "-pubout", "-out", "store-public.pem"], tmp)
            os.chmod(os.path.join(tmp, "store-private.pem"), 0o600)
            os.replace(os.path.join(tmp, "store-private.pem"), private)
            os.replace(os.path.join(tmp, "store-public.pem"), public)
    return {"private": private, "public": public}


def verify_signature(public_key: str, data: bytes, signature: bytes) -> bool:
    """True when `signature` is an RSA SHA-256 signature of `data` by the store's key."""
    with tempfile.TemporaryDirectory() as tmp:
        data_path = os.path.join(tmp, "data")
        sig_path = os.path.join(tmp, "sig")
        with open(data_path, "wb") as f:
            f.write(data)
        with open(sig_path, "wb") as f:
            f.write(signature)
        try:
            r = subprocess.run(["openssl", "dgst", "-sha256", "-verify", public_key, "-signature",
                                sig_path, data_path], stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL, timeout=30)
        except (OSError, subprocess.TimeoutExpired):
            return False
        return r.returncode == 0
