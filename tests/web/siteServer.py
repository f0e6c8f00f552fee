"""The page's folder served as a web site serves it: the page's text and the
game's files compressed with gzip for a browser that takes it (their
Content-Length the compressed one), "not modified" for a file the browser
already has, and a switch that takes the site down (it answers nothing, as a
server gone). One port for its whole life: a service worker belongs to its
origin. For the page's tests and the start-up benchmark."""
import functools
import gzip
import http.server
import os
import threading

COMPRESSED = (".html", ".js", ".css", ".wasm", ".data", ".webmanifest")


class Site:
    def __init__(self, folder, compress=True):
        site = self
        packed = {}

        class Handler(http.server.SimpleHTTPRequestHandler):
            def log_message(self, *args):
                pass

            def do_GET(self):
                if site.down:
                    self.close_connection = True
                    return
                path = self.translate_path(self.path)
                if not (site.compress and path.endswith(COMPRESSED) and os.path.isfile(path) and
                        "gzip" in self.headers.get("Accept-Encoding", "")):
                    super().do_GET()
                    return
                modified = self.date_time_string(int(os.stat(path).st_mtime))
                if self.headers.get("If-Modified-Since") == modified:
                    self.send_response(304)
                    self.end_headers()
                    return
                key = (path, modified)
                if key not in packed:
                    with open(path, "rb") as file:
                        packed[key] = gzip.compress(file.read(), 9)
                self.send_response(200)
                self.send_header("Content-Type", self.guess_type(path))
                self.send_header("Content-Encoding", "gzip")
                self.send_header("Content-Length", str(len(packed[key])))
                self.send_header("Last-Modified", modified)
                self.end_headers()
                self.wfile.write(packed[key])

        self.down, self.compress = False, compress
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Handler, directory=folder))
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()
        self.origin = f"http://127.0.0.1:{self.httpd.server_address[1]}"

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()
