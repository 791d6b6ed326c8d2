#!/usr/bin/env python3
"""An HTTPS server on 127.0.0.1 for tests, started by the test itself.

usage: https_capture_server.py DIR CERT KEY STATUS

Writes DIR/port once it listens and DIR/request-N.bin (head and body) for
every request, answers each with STATUS and the bytes of DIR/body, and ends after 60 s, after
20 requests, or when DIR/stop appears.
"""
import os
import socket
import ssl
import sys
import time


def read_request(conn):
    data = b""
    while b"\r\n\r\n" not in data and len(data) < 65536:
        chunk = conn.recv(8192)
        if not chunk:
            return data
        data += chunk
    head, _, body = data.partition(b"\r\n\r\n")
    length = 0
    for line in head.split(b"\r\n")[1:]:
        name, _, value = line.partition(b":")
        if name.strip().lower() == b"content-length":
            length = int(value.strip())
    while len(body) < length and len(body) < (64 << 20):
        chunk = conn.recv(65536)
        if not chunk:
            break
        body += chunk
    return head + b"\r\n\r\n" + body


def main():
    folder, cert, key, status = sys.argv[1:5]
    with open(os.path.join(folder, "body"), "rb") as f:
        payload = f.read()
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(8)
    listener.settimeout(0.2)
    with open(os.path.join(folder, "port.tmp"), "w") as f:
        f.write(str(listener.getsockname()[1]))
    os.replace(os.path.join(folder, "port.tmp"), os.path.join(folder, "port"))
    deadline = time.time() + 60
    served = 0
    while time.time() < deadline and served < 20 and not os.path.exists(os.path.join(folder, "stop")):
        try:
            raw, _ = listener.accept()
        except socket.timeout:
            continue
        raw.settimeout(10)
        try:
            conn = context.wrap_socket(raw, server_side=True)
            request = read_request(conn)
            with open(os.path.join(folder, "request-%d.bin" % served), "wb") as f:
                f.write(request)
            served += 1
            conn.sendall(b"HTTP/1.1 %s Status\r\nConnection: close\r\nContent-Length: %d\r\n\r\n"
                         % (status.encode(), len(payload)) + payload)
            conn.close()
        except (ssl.SSLError, OSError):
            raw.close()


if __name__ == "__main__":
    main()
