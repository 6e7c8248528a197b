#!/usr/bin/python3
"""An SMTP sink for tests and the demo: accepts every message and writes it to a folder.

    /usr/bin/python3 smtp_sink.py --dir DIR [--host ADDR] [--port N]
                                  [--starttls CERT KEY | --smtps CERT KEY]
                                  [--auth USER:PASS] [--silent]

Listens on ADDR (default 127.0.0.1) port N (0 or none: a free port), then prints one line
"PORT <n>" on stdout. Runs until SIGTERM or SIGINT and then exits with status 0.

Message k (1, 2, ...) becomes DIR/<k>.eml, the DATA bytes as received (dot-unstuffed, CRLF line
ends), and then DIR/<k>.json, written to a temporary name and renamed, so a reader that sees the
.json sees the whole of both. The .json holds the envelope (mail_from, rcpt_tos, auth_user or
null, tls) and the message as Python's email package decodes it with email.policy.default:
subject, from, to, cc, date, message_id, mime_version, disposition_notification_to (each the
decoded header text, or null when absent), content_type, charset, content_transfer_encoding,
body (the decoded text exactly as decoded: line breaks stay CRLF "\\r\\n" as they were sent) and
defects (the parser's complaints about the message and its headers; empty for a clean message).

--starttls offers STARTTLS with CERT/KEY (PEM) and refuses mail before it; --smtps speaks TLS
from the first byte. --auth requires AUTH PLAIN or LOGIN with USER:PASS before MAIL (without a
TLS option AUTH is allowed on the plain connection). --silent accepts connections and never
answers, for time-out tests.
"""

import argparse
import asyncio
import email
import email.policy
import itertools
import json
import logging
import os
import signal
import ssl
import sys
import warnings


def parse_args():
    p = argparse.ArgumentParser(description="SMTP sink writing each message to a folder")
    p.add_argument("--dir", required=True)
    p.add_argument("--host", default="127.0.0.1")
    p.add_argument("--port", type=int, default=0)
    tls = p.add_mutually_exclusive_group()
    tls.add_argument("--starttls", nargs=2, metavar=("CERT", "KEY"))
    tls.add_argument("--smtps", nargs=2, metavar=("CERT", "KEY"))
    p.add_argument("--auth", metavar="USER:PASS")
    p.add_argument("--silent", action="store_true")
    args = p.parse_args()
    if args.auth is not None and ":" not in args.auth:
        p.error("--auth needs USER:PASS")
    return args


def header(msg, name):
    value = msg.get(name)
    return None if value is None else str(value)


def describe(raw):
    msg = email.message_from_bytes(raw, policy=email.policy.default)
    defects = [repr(d) for d in msg.defects]
    for name, value in msg.items():
        defects += [f"{name}: {d!r}" for d in getattr(value, "defects", ())]
    try:
        body = msg.get_content()
    except Exception as e:  # a body the package cannot decode is reported, not fatal
        body = None
        defects.append(f"body: {e!r}")
    return {
        "subject": header(msg, "Subject"),
        "from": header(msg, "From"),
        "to": header(msg, "To"),
        "cc": header(msg, "Cc"),
        "date": header(msg, "Date"),
        "message_id": header(msg, "Message-ID"),
        "mime_version": header(msg, "MIME-Version"),
        "disposition_notification_to": header(msg, "Disposition-Notification-To"),
        "content_type": msg.get_content_type(),
        "charset": msg.get_content_charset(),
        "content_transfer_encoding": header(msg, "Content-Transfer-Encoding"),
        "body": body,
        "defects": defects,
    }


def write_atomically(path, data):
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
        f.flush()
        os.fsync(f.fileno())
    os.replace(tmp, path)


class Handler:
    def __init__(self, folder, implicit_tls):
        self.folder = folder
        self.implicit_tls = implicit_tls
        self.numbers = itertools.count(1)

    async def handle_DATA(self, server, session, envelope):
        k = next(self.numbers)
        raw = envelope.original_content
        record = {
            "mail_from": envelope.mail_from,
            "rcpt_tos": list(envelope.rcpt_tos),
            "auth_user": session.login_data.decode("utf-8", "replace")
            if isinstance(session.login_data, bytes) else session.login_data,
            "tls": self.implicit_tls or session.ssl is not None,
        }
        record.update(describe(raw))
        write_atomically(os.path.join(self.folder, f"{k}.eml"), raw)
        write_atomically(os.path.join(self.folder, f"{k}.json"),
                         json.dumps(record, ensure_ascii=False, indent=1).encode("utf-8"))
        return "250 Message accepted for delivery"


class QuietTlsRefusal(logging.Filter):
    """Drops the traceback aiosmtpd logs when a client refuses our certificate: tests do that."""

    def filter(self, record):
        error = record.exc_info[1] if record.exc_info else None
        while error is not None:
            if isinstance(error, ssl.SSLError):
                return False
            error = error.__cause__
        return True


def tls_context(cert, key):
    ctx = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    ctx.load_cert_chain(cert, key)
    return ctx


def smtp_factory(args, loop):
    from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword

    handler = Handler(args.dir, implicit_tls=args.smtps is not None)
    kwargs = {"hostname": "smtp-sink", "loop": loop}
    if args.starttls:
        kwargs.update(tls_context=tls_context(*args.starttls), require_starttls=True)
    if args.auth is not None:
        user, password = args.auth.split(":", 1)

        def authenticator(server, session, envelope, mechanism, auth_data):
            ok = (isinstance(auth_data, LoginPassword)
                  and auth_data.login == user.encode() and auth_data.password == password.encode())
            # handled=False: aiosmtpd answers 535 itself on failure
            return AuthResult(success=ok, handled=False, auth_data=auth_data)

        # With implicit TLS aiosmtpd does not see the TLS layer, so AUTH must not wait for STARTTLS.
        kwargs.update(auth_required=True, authenticator=authenticator,
                      auth_require_tls=args.starttls is not None)
    else:
        kwargs.update(auth_require_tls=False)
    return lambda: SMTP(handler, **kwargs)


async def silent_client(reader, writer):
    try:
        while await reader.read(4096):
            pass
    except (ConnectionError, asyncio.CancelledError):
        pass
    finally:
        writer.close()


def main():
    args = parse_args()
    os.makedirs(args.dir, exist_ok=True)
    warnings.simplefilter("ignore")  # aiosmtpd warns about AUTH without TLS, which we allow here
    logging.basicConfig(level=logging.ERROR, stream=sys.stderr)
    logging.getLogger("mail.log").addFilter(QuietTlsRefusal())

    loop = asyncio.new_event_loop()
    asyncio.set_event_loop(loop)
    if args.silent:
        server = loop.run_until_complete(asyncio.start_server(silent_client, args.host, args.port))
    else:
        ssl_ctx = tls_context(*args.smtps) if args.smtps else None
        server = loop.run_until_complete(
            loop.create_server(smtp_factory(args, loop), host=args.host, port=args.port, ssl=ssl_ctx))
    for sig in (signal.SIGTERM, signal.SIGINT):
        loop.add_signal_handler(sig, loop.stop)

    print(f"PORT {server.sockets[0].getsockname()[1]}", flush=True)
    try:
        loop.run_forever()
    finally:
        server.close()
        for task in asyncio.all_tasks(loop):
            task.cancel()
        loop.run_until_complete(asyncio.sleep(0))
        loop.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
