#!/usr/bin/python3
"""A POP3 server just big enough for a POP-before-SMTP login, for tst_sendmail.

    /usr/bin/python3 pop3_stub.py --log FILE --auth USER:PASS

Listens on a free port of 127.0.0.1 and prints "PORT <n>" on stdout. Offers USER/PASS only
(CAPA lists USER), an empty mailbox (STAT, LIST, NOOP) and QUIT. Each login appends one line
to FILE: "ok USER" when USER and PASS match, "denied USER" otherwise. Runs until SIGTERM.
"""

import argparse
import asyncio
import signal


async def session(reader, writer, user, password, log):
    def send(line):
        writer.write(line.encode() + b"\r\n")

    send("+OK POP3 stub ready")
    given_user, logged_in = None, False
    try:
        while line := await reader.readline():
            command, _, argument = line.decode("utf-8", "replace").rstrip("\r\n").partition(" ")
            command = command.upper()
            if command == "CAPA":
                send("+OK\r\nUSER\r\n.")
            elif command == "USER" and not logged_in:
                given_user = argument
                send("+OK")
            elif command == "PASS" and given_user is not None and not logged_in:
                logged_in = given_user == user and argument == password
                with open(log, "a", encoding="utf-8") as f:
                    f.write(f"{'ok' if logged_in else 'denied'} {given_user}\n")
                send("+OK logged in" if logged_in else "-ERR invalid login")
            elif command in ("NOOP", "STAT", "LIST") and logged_in:
                send({"NOOP": "+OK", "STAT": "+OK 0 0", "LIST": "+OK 0 messages\r\n."}[command])
            elif command == "QUIT":
                send("+OK bye")
                break
            else:
                send("-ERR not supported")
            await writer.drain()
        await writer.drain()
    except ConnectionError:
        pass
    finally:
        writer.close()


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--log", required=True)
    p.add_argument("--auth", required=True, metavar="USER:PASS")
    args = p.parse_args()
    user, password = args.auth.split(":", 1)

    loop = asyncio.new_event_loop()
    server = loop.run_until_complete(asyncio.start_server(
        lambda r, w: session(r, w, user, password, args.log), "127.0.0.1", 0))
    for sig in (signal.SIGTERM, signal.SIGINT):
        loop.add_signal_handler(sig, loop.stop)
    print(f"PORT {server.sockets[0].getsockname()[1]}", flush=True)
    try:
        loop.run_forever()
    finally:
        server.close()
        loop.close()


if __name__ == "__main__":
    main()
