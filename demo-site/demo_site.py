#!/usr/bin/env python3
"""Local stand-in for the temporary-SMS listing site that Tavrimo reads.

Serves made-up listing and message pages over HTTPS on 127.0.0.1, plus a
second HTTPS listener signed by an untrusted CA and a plain-HTTP listener.
Tests steer individual paths through DIR/routes.json and read what clients
sent from DIR/requests.log.  Standard library only; certificates are made
with the openssl command line at start-up.
"""
import argparse, base64, datetime, gzip, hashlib, html, json, os, random, re, select, signal
import socket, socketserver, ssl, subprocess, sys, tempfile, threading, time, urllib.parse
import warnings
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

DEFAULT_CT = "text/html; charset=utf-8"
HOLD_SECONDS = 120          # how long the stall faults keep a connection silent
PAGE_COUNT = 50             # listing pages 0..49 exist
LIVE_SLOT_SECONDS = 45      # --live-texts: one new message per slot
LIVE_SHOWN = 3              # --live-texts: how many of the newest slots a page shows
OVERSIZE_DEFAULT = 34 * 1024 * 1024
HOP_RE = re.compile(r"^(.*)[?&]r=(\d+)$")   # redirect chain: /x?r=1 ... /x?r=N

# ---------------------------------------------------------------- certificates

CA_CNF = """[req]
distinguished_name = dn
prompt = no
x509_extensions = ca_ext
[dn]
CN = {cn}
[ca_ext]
basicConstraints = critical,CA:TRUE
keyUsage = critical,keyCertSign,cRLSign
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid:always
"""

LEAF_CNF = """[req]
distinguished_name = dn
prompt = no
[dn]
CN = {cn}
[leaf_ext]
basicConstraints = critical,CA:FALSE
keyUsage = critical,digitalSignature
extendedKeyUsage = serverAuth
subjectAltName = {san}
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid,issuer
"""
LOCAL_NAMES = ("localhost", "DNS:localhost,IP:127.0.0.1")
# For the wrong-name listener: a trusted CA, but a name no client asks for.
WRONG_NAMES = ("wrong-name.invalid", "DNS:wrong-name.invalid")


def openssl(*args, check=True):
    res = subprocess.run(["openssl", *args], capture_output=True, text=True)
    if check and res.returncode != 0:
        sys.exit("demo_site: openssl %s failed: %s" % (args[0], res.stderr.strip()))
    return res.returncode == 0


def _der(data, at):
    """The content of the DER element at `at`, and where the next one starts."""
    size, at = data[at + 1], at + 2
    if size & 0x80:
        count = size & 0x7F
        size, at = int.from_bytes(data[at:at + count], "big"), at + count
    return data[at:at + size], at + size


def full_width_signature(cert):
    """Whether both halves (r, s) of the certificate's P-256 signature take 32 bytes.

    Wine's Windows TLS, which the program's tests run under, finds a signature
    with a shorter half (about one in 128) not valid ("CertGetCertificateChain
    error mask: 0x00000008"), where OpenSSL and Windows take it: the site signs
    again instead.
    """
    res = subprocess.run(["openssl", "x509", "-in", cert, "-outform", "DER"], capture_output=True)
    try:
        body, _ = _der(res.stdout, 0)
        _, at = _der(body, 0)               # the certificate's contents
        _, at = _der(body, at)              # the signature's algorithm
        bits, _ = _der(body, at)            # the signature, after a byte of unused bits
        halves, _ = _der(bits[1:], 0)
        r, at = _der(halves, 0)
        s, _ = _der(halves, at)
    except (IndexError, ValueError):
        return False
    return all(len(half.lstrip(b"\0")) == 32 for half in (r, s))


def signed_until_full_width(sign, cert):
    """Runs `sign` (which writes `cert`) until its signature is full width (see above)."""
    for _ in range(64):
        sign()
        if full_width_signature(cert):
            return
    sys.exit("demo_site: no full-width signature for %s in 64 tries" % cert)


def ensure_pki(state, prefix, ca_name):
    """Reuse or create PREFIXca.pem/.key and a localhost PREFIXserver.pem/.key signed by it."""
    ca, ca_key = os.path.join(state, prefix + "ca.pem"), os.path.join(state, prefix + "ca.key")
    # Our own config files keep the result independent of the system openssl.cnf.
    with tempfile.TemporaryDirectory(dir=state) as tmp:
        ca_cnf = os.path.join(tmp, "ca.cnf")
        with open(ca_cnf, "w") as f:
            f.write(CA_CNF.format(cn=ca_name))
        if not (os.path.exists(ca) and os.path.exists(ca_key)):
            signed_until_full_width(lambda: openssl(
                "req", "-x509", "-config", ca_cnf, "-newkey", "ec",
                "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-sha256",
                "-days", "3650", "-keyout", ca_key, "-out", ca), ca)
    os.chmod(ca_key, 0o600)
    cert, key = ensure_leaf(state, prefix + "server", ca, ca_key, LOCAL_NAMES)
    return ca, cert, key


def ensure_leaf(state, name, ca, ca_key, names):
    """Reuse or create NAME.pem/.key for (CN, subjectAltName) NAMES, signed by CA."""
    cert, key = os.path.join(state, name + ".pem"), os.path.join(state, name + ".key")
    with tempfile.TemporaryDirectory(dir=state) as tmp:
        leaf_cnf = os.path.join(tmp, "leaf.cnf")
        with open(leaf_cnf, "w") as f:
            f.write(LEAF_CNF.format(cn=names[0], san=names[1]))
        # A server cert is reused only if it lives another day and chains to this CA.
        usable = (os.path.exists(cert) and os.path.exists(key)
                  and openssl("x509", "-in", cert, "-noout", "-checkend", "86400", check=False)
                  and openssl("verify", "-CAfile", ca, cert, check=False)
                  and full_width_signature(cert))
        if not usable:
            csr = os.path.join(tmp, "server.csr")
            openssl("genpkey", "-algorithm", "EC", "-pkeyopt", "ec_paramgen_curve:P-256", "-out", key)
            openssl("req", "-new", "-config", leaf_cnf, "-key", key, "-out", csr)
            signed_until_full_width(lambda: openssl(
                "x509", "-req", "-in", csr, "-CA", ca, "-CAkey", ca_key, "-sha256",
                "-set_serial", str(random.SystemRandom().getrandbits(62) + 1),
                "-days", "30", "-extfile", leaf_cnf, "-extensions", "leaf_ext", "-out", cert), cert)
    os.chmod(key, 0o600)
    return cert, key


def server_context(cert, key):
    ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    ctx.load_cert_chain(cert, key)
    return ctx


def old_tls_context(cert, key):
    """A server that speaks nothing newer than TLS 1.1, as old servers do."""
    ctx = server_context(cert, key)
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", DeprecationWarning)
        ctx.minimum_version = ssl.TLSVersion.TLSv1
        ctx.maximum_version = ssl.TLSVersion.TLSv1_1
    ctx.set_ciphers("DEFAULT:@SECLEVEL=0")   # OpenSSL 3 offers TLS 1.1 only at level 0
    return ctx

# ---------------------------------------------------------------- made-up content

STATUSES = ["在线", "在线", "新号", "热门", "即将下线"]
CN_PREFIXES = ["130", "131", "132", "133", "135", "136", "137", "138", "139", "150", "151",
               "152", "155", "157", "158", "159", "170", "173", "176", "177", "178", "180",
               "181", "182", "183", "185", "186", "187", "188", "189", "191", "193", "195",
               "198", "199"]
BRANDS = ["云雀出行", "青禾优选", "星屿视频", "橙舟云盘", "木槿商城", "极昼音乐", "竹间阅读",
          "飞鸢快递", "岚山社区", "栗子学习", "溪光钱包", "南枝外卖", "白鹭酒店", "松果健身",
          "墨鱼游戏", "晴川租车", "小满理财", "千帆招聘"]
TEMPLATES = [
    "【{b}】您的验证码是 {c}，{m} 分钟内有效，请勿泄露给他人。",
    "【{b}】验证码 {c}，用于登录，{m} 分钟内有效。如非本人操作请忽略本短信。",
    "【{b}】{c}（登录验证码）。工作人员不会向您索要，请勿告诉他人。",
    "【{b}】您正在注册{b}账号，验证码：{c}，{m} 分钟内有效。",
    "【{b}】您正在进行身份验证，验证码 {c}，有效期 {m} 分钟，请勿转发。",
    "【{b}】尊敬的用户，您的动态密码为 {c}，请在页面中输入完成验证。",
    "【{b}】您正在修改登录密码，验证码 {c}。若非本人操作，请立即联系客服。",
    "【{b}】绑定手机 & 支付验证码 {c}，请勿将验证码告知 <任何人>。",
    "[{b}] Your verification code is {c}. It expires in {m} minutes.",
]
BASE_TIME = datetime.datetime(2026, 12, 15, 5, 30, 0)


def make_number(rng):
    """Return (flag, alt, title, digits, display) for one made-up number."""
    roll = rng.random()
    if roll < 0.75:
        n = rng.choice(CN_PREFIXES) + "%08d" % rng.randrange(10 ** 8)
        return "cn", "China", "中国", "86" + n, "+86 %s %s %s" % (n[:3], n[3:7], n[7:])
    if roll < 0.90:
        n = rng.choice("5679") + "%07d" % rng.randrange(10 ** 7)
        return "hk", "Hong Kong", "中国香港", "852" + n, "+852 %s %s" % (n[:4], n[4:])
    if roll < 0.95:
        n = "6" + rng.choice("2356") + "%06d" % rng.randrange(10 ** 6)
        return "mo", "Macao", "中国澳门", "853" + n, "+853 %s %s" % (n[:4], n[4:])
    n = "9" + "%08d" % rng.randrange(10 ** 8)
    return "tw", "Taiwan", "中国台湾", "886" + n, "+886 %s %s %s" % (n[:3], n[3:6], n[6:])


def last_seen(rng):
    minutes = rng.choice([0, 1, 2, 3, 5, 8, 12, 25, 40, 90, 180, 600])
    if minutes == 0:
        return "刚刚收到短信"
    if minutes < 60:
        return "%d 分钟前收到短信" % minutes
    return "%d 小时前收到短信" % (minutes // 60)


def page(title, content):
    return ("<!DOCTYPE html>\n<html lang=\"zh-CN\">\n<head>\n<meta charset=\"utf-8\">\n"
            "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
            "<title>%s</title>\n<link rel=\"stylesheet\" href=\"/static/layui/css/layui.css\">\n"
            "</head>\n<body>\n<div class=\"header\"><a class=\"logo\" href=\"/\">临时短信接收</a>\n"
            "<ul class=\"nav\"><li><a href=\"/china-phone-number/page/0.html\">中国号码</a></li>"
            "<li><a href=\"/dl/0.html\">更多号码</a></li></ul></div>\n"
            "<div class=\"layui-container\">\n<h1>%s</h1>\n%s\n</div>\n"
            "<div class=\"footer\"><p>本站号码均为公共号码，短信内容所有人可见，请勿用于重要账号。</p></div>\n"
            "</body>\n</html>\n") % (html.escape(title), html.escape(title), content)


def listing_rng(prefix, n):
    # /dl/ gets its own seed space so the two listings never look alike.
    return random.Random(("dl:" if prefix == "/dl/" else "cn:") + str(n))


def listing_page(prefix, n, cards):
    rng = listing_rng(prefix, n)
    out, seen = [], set()
    while len(out) < cards:
        flag, alt, title, digits, display = make_number(rng)
        if digits in seen:
            continue
        seen.add(digits)
        out.append(
            '<div class="layui-col-md3 layui-col-sm6">\n'
            '  <div class="layui-card">\n'
            '    <div class="layui-card-header"><img class="guoqi" src="/static/flags/%s.png" alt="%s" title="%s"><span>%s</span></div>\n'
            '    <div class="layui-card-body layuiadmin-card-list"><p id="%s"><a href="/china-phone-number/verification-code-%s.html">%s</a></p><p class="last-seen">%s</p></div>\n'
            '  </div>\n'
            '</div>' % (flag, alt, title, rng.choice(STATUSES), digits, digits, display, last_seen(rng)))
    links = []
    if n > 0:
        links.append('<a class="prev" href="%s%d.html">上一页</a>' % (prefix, n - 1))
    if n < PAGE_COUNT - 1:
        links.append('<a class="next" href="%s%d.html">下一页</a>' % (prefix, n + 1))
    content = ('<div class="layui-row layui-col-space15">\n%s\n</div>\n<div class="pager">%s</div>'
               % ("\n".join(out), " ".join(links)))
    return page("免费临时手机号码 - 第 %d 页" % n, content)


def live_numbers(cards):
    """The first card's number of every listing page: the ones that get live texts."""
    if cards < 1:
        return frozenset()
    # The first make_number() on a fresh listing rng is always the page's first card.
    return frozenset(make_number(listing_rng(prefix, n))[3]
                     for prefix in ("/china-phone-number/page/", "/dl/") for n in range(PAGE_COUNT))


def live_rows(num, now):
    """Rows for the newest LIVE_SHOWN slots, newest first; the same all through a slot."""
    rows = []
    newest = int(now) // LIVE_SLOT_SECONDS
    for slot in range(newest, newest - LIVE_SHOWN, -1):
        h = hashlib.sha256(("live:%s:%d" % (num, slot)).encode()).digest()
        code = "%06d" % (int.from_bytes(h[:8], "big") % 10 ** 6)
        text = TEMPLATES[h[8] % len(TEMPLATES)].format(
            b=BRANDS[h[9] % len(BRANDS)], m=(5, 10, 15, 30)[h[10] % 4], c=code)
        sender = "1069 %04d %03d" % (int.from_bytes(h[11:13], "big") % 10 ** 4, h[13] % 1000)
        when = datetime.datetime.fromtimestamp(slot * LIVE_SLOT_SECONDS)
        rows.append("    <tr><td>%s</td><td>%s</td><td>%s</td></tr>"
                    % (html.escape(sender), html.escape(text), when.strftime("%Y-%m-%d %H:%M:%S")))
    return rows


def display_number(num):
    if num.isdigit() and num.startswith("86") and len(num) == 13:
        return "+86 %s %s %s" % (num[2:5], num[5:9], num[9:])
    return "+" + num if num.isdigit() else num


def message_page(raw_num, live=frozenset()):
    num = urllib.parse.unquote(raw_num)
    rng = random.Random("msg:" + num)
    when = BASE_TIME - datetime.timedelta(seconds=rng.randrange(3600))
    # Newest first: the live rows come from the clock, the generated ones are older.
    rows = live_rows(num, time.time()) if num in live else []
    for _ in range(rng.randint(8, 25)):
        sender = rng.choice(["1069 %04d %03d" % (rng.randrange(10 ** 4), rng.randrange(1000)),
                             "1065 %04d %04d" % (rng.randrange(10 ** 4), rng.randrange(10 ** 4)),
                             "95%03d" % rng.randrange(1000)])
        width = rng.randint(4, 6)
        code = "%0*d" % (width, rng.randrange(10 ** width))
        text = rng.choice(TEMPLATES).format(b=rng.choice(BRANDS), m=rng.choice([5, 10, 15, 30]), c=code)
        rows.append("    <tr><td>%s</td><td>%s</td><td>%s</td></tr>"
                    % (html.escape(sender), html.escape(text), when.strftime("%Y-%m-%d %H:%M:%S")))
        when -= datetime.timedelta(seconds=rng.randint(30, 5400))
    content = ('<p class="number">%s</p>\n<table class="layui-table">\n'
               '  <thead><tr><th>发送号码</th><th>短信内容</th><th>接收时间</th></tr></thead>\n'
               '  <tbody>\n%s\n  </tbody>\n</table>'
               % (html.escape(display_number(num)), "\n".join(rows)))
    return page("%s 的短信" % num, content)


def changing_page(rows, request_id):
    """A message page of ROWS texts that none of the site's other answers had."""
    # Short rows: 25,000 of them stay within the client's body limit.
    cells = ["<tr><td>1</td><td>短信 %d-%d</td><td>06:00</td></tr>" % (request_id, row)
             for row in range(rows)]
    content = ('<table class="layui-table">\n'
               '  <thead><tr><th>发送号码</th><th>短信内容</th><th>接收时间</th></tr></thead>\n'
               '  <tbody>\n%s\n  </tbody>\n</table>' % "\n".join(cells))
    return page("changing", content)


def index_page():
    items = "\n".join('<li><a href="/china-phone-number/page/%d.html">第 %d 页</a> · '
                      '<a href="/dl/%d.html">更多号码第 %d 页</a></li>' % (i, i, i, i)
                      for i in range(PAGE_COUNT))
    return page("免费临时手机号码", "<ul class=\"pages\">\n%s\n</ul>" % items)


def not_found_page():
    return page("页面不存在", '<p>页面不存在，<a href="/">返回首页</a>。</p>')


# How the whole site answers, set once at start-up: "blocked" (--blocked)
# answers every request 403 with a challenge page; "changed" (--changed-layout)
# serves listing and message pages in markup the program does not read.
SITE_ANSWERS = set()

# A site's new look: the same numbers and messages under other class names.
CHANGED_LAYOUT = [
    ('class="layui-card-header"', 'class="num-card__head"'),
    ('class="layui-card-body layuiadmin-card-list"', 'class="num-card__body"'),
    ('class="guoqi"', 'class="num-card__flag"'),
    ('class="layui-card"', 'class="num-card"'),
    ('class="layui-table"', 'class="sms-list"'),
]


def changed_layout(text):
    for old, new in CHANGED_LAYOUT:
        text = text.replace(old, new)
    return text


def challenge_page():
    """What a site behind a bot wall answers instead of its pages."""
    return ("<!DOCTYPE html>\n<html lang=\"zh-CN\">\n<head>\n<meta charset=\"utf-8\">\n"
            "<title>安全验证</title>\n</head>\n<body>\n<div class=\"challenge\">\n"
            "<h1>请完成安全验证</h1>\n"
            "<p>检测到异常访问，请完成下方验证后继续访问本站。</p>\n"
            "<div class=\"captcha\" data-sitekey=\"demo\"></div>\n"
            "<noscript>请启用 JavaScript 后刷新页面。</noscript>\n"
            "</div>\n</body>\n</html>\n")


HOSTILE_UNITS = {
    # Small elements, as many as fit.
    "br": "<br>",
    # Each open in the one before.
    "nested-div": "<div>",
    # Cards with nothing but what a record needs.
    "cards": ('<div class="layui-card-header"><img class="guoqi" alt=c><span>s</span></div>'
              '<div class="layui-card-body layuiadmin-card-list"><p id={n}><a href=/x>x</a></p>'
              '</div>'),
    # Message rows with nothing but what an entry needs.
    "messages": "<tr><td>s</td><td>m{n}</td><td>t</td></tr>",
}


def hostile(kind, size):
    """About SIZE bytes of KIND (HOSTILE_UNITS, or "attributes": one tag with very many)."""
    if kind == "attributes":
        count = max(1, (size - 8) // 9)
        return ("<div" + "".join(" a%07x" % i for i in range(count)) + ">").encode()
    unit = HOSTILE_UNITS[kind]
    head = '<table class="layui-table"><tbody>' if kind == "messages" else ""
    if "{n}" not in unit:
        return (head + unit * max(1, size // len(unit))).encode()
    parts, total, n = [head], len(head), 0
    while total < size:
        piece = unit.replace("{n}", str(n))
        parts.append(piece)
        total += len(piece)
        n += 1
    return "".join(parts).encode()


def generate(raw, cards, live=frozenset()):
    """Generated content for a raw request target: (status, body bytes).
    Numbers in LIVE get new messages over time on their message page."""
    path = raw.split("?", 1)[0]
    if "blocked" in SITE_ANSWERS:
        return 403, challenge_page().encode()
    dress = changed_layout if "changed" in SITE_ANSWERS else (lambda text: text)
    m = re.fullmatch(r"(/china-phone-number/page/|/dl/)(\d+)\.html", path)
    if m and int(m.group(2)) < PAGE_COUNT:
        return 200, dress(listing_page(m.group(1), int(m.group(2)), cards)).encode()
    m = re.fullmatch(r"/china-phone-number/verification-code-([^/]+)\.html", path)
    if m:
        return 200, dress(message_page(m.group(1), live)).encode()
    if path == "/":
        return 200, index_page().encode()
    return 404, not_found_page().encode()

# ---------------------------------------------------------------- serving


class Site:
    """State shared by all listeners: options, the request log, the routes file."""

    def __init__(self, state, cards, latency_ms, live):
        self.state, self.cards, self.latency = state, cards, latency_ms / 1000.0
        self.live = live
        self.routes_path = os.path.join(state, "routes.json")
        self.log = open(os.path.join(state, "requests.log"), "w", encoding="utf-8")
        self.access_log = open(os.path.join(state, "access.log"), "w", encoding="utf-8")
        self.lock = threading.Lock()
        self.http_port = 0
        self.requests = 0

    def record(self, listener, raw, headers):
        """Log a request as it arrives; returns its id."""
        merged = {}
        for name, value in headers.items():
            key = name.lower()
            merged[key] = merged[key] + ", " + value if key in merged else value
        with self.lock:
            self.requests += 1
            line = json.dumps({"id": self.requests, "listener": listener, "path": raw,
                               "headers": merged})
            self.log.write(line + "\n")
            self.log.flush()
            return self.requests

    def access(self, request_id, listener, raw, received, answered):
        line = json.dumps({"id": request_id, "listener": listener, "path": raw,
                           "received": received, "answered": answered})
        with self.lock:
            self.access_log.write(line + "\n")
            self.access_log.flush()

    def find_route(self, raw):
        """Return (route, base path, redirect hop) or (None, raw, 0)."""
        try:
            with open(self.routes_path, encoding="utf-8") as f:
                routes = json.load(f)
        except FileNotFoundError:
            return None, raw, 0
        except (OSError, ValueError) as e:
            sys.stderr.write("demo_site: ignoring bad routes.json: %s\n" % e)
            return None, raw, 0
        if raw in routes:
            return routes[raw], raw, 0
        m = HOP_RE.match(raw)
        if m and isinstance(routes.get(m.group(1)), dict) and "redirect-count" in routes[m.group(1)]:
            return routes[m.group(1)], m.group(1), int(m.group(2))
        return None, raw, 0


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    # Headers and body go out in two sends; without TCP_NODELAY the body would
    # wait for the client's delayed ACK, about 40 ms a response on loopback.
    disable_nagle_algorithm = True
    server_version = "TavrimoDemo/1.0"
    sys_version = ""
    timeout = 120       # idle keep-alive connections go away eventually

    def log_message(self, fmt, *args):
        pass            # requests.log is the record that matters

    def version_string(self):
        return self.server_version

    def raw_target(self):
        # self.path may be normalised by http.server; the request line is what was sent.
        words = self.requestline.split()
        return words[1] if len(words) >= 2 else self.path

    def do_GET(self):
        self.serve(head=False)

    def do_HEAD(self):
        self.serve(head=True)

    def refuse(self):
        self.server.site.record(self.server.name, self.raw_target(), self.headers)
        self.send_response(405)
        self.send_header("Allow", "GET, HEAD")
        self.send_header("Content-Length", "0")
        self.send_header("Connection", "close")   # the request body is never read
        self.end_headers()

    do_POST = do_PUT = do_DELETE = do_PATCH = do_OPTIONS = refuse

    def reply(self, status, body, head, ctype=DEFAULT_CT, extra=None, length=None, send=None):
        headers = [("Content-Type", ctype)] if ctype is not None else []
        headers.append(("Content-Length", str(len(body) if length is None else length)))
        for name, value in (extra or {}).items():     # test headers replace ours
            headers = [h for h in headers if h[0].lower() != name.lower()] + [(name, str(value))]
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        self.end_headers()
        if not head:
            self.wfile.write(body if send is None else send)

    def hold(self):
        """Keep the connection open and silent until the client leaves or time runs out."""
        self.close_connection = True
        deadline = time.monotonic() + HOLD_SECONDS
        while (left := deadline - time.monotonic()) > 0:
            if select.select([self.connection], [], [], min(left, 1.0))[0]:
                try:
                    if not self.connection.recv(4096):
                        return
                except ssl.SSLWantReadError:
                    continue
                except OSError:
                    return

    def abort(self):
        # Shut the socket down without TLS close_notify, so the client sees a cut body.
        self.close_connection = True
        try:
            self.wfile.flush()
            self.connection.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass

    def flush_headers(self):
        self.note_answer()
        super().flush_headers()

    def note_answer(self):
        """Log the request as open from its arrival until now, just before the
        first byte of the answer goes out (or the connection is given up)."""
        opened, self.opened = getattr(self, "opened", None), None
        if opened:
            self.server.site.access(*opened, time.monotonic())

    def serve(self, head):
        site, raw = self.server.site, self.raw_target()
        request_id = site.record(self.server.name, raw, self.headers)
        self.opened = (request_id, self.server.name, raw, time.monotonic())
        try:
            self.serve_route(head)
        finally:
            self.note_answer()

    def serve_route(self, head):
        site, raw = self.server.site, self.raw_target()
        if site.latency:
            time.sleep(site.latency)
        route, base, hop = site.find_route(raw)
        if not isinstance(route, dict):
            status, body = generate(raw, site.cards, site.live)
            return self.reply(status, body, head)
        if route.get("delay_ms"):
            time.sleep(route["delay_ms"] / 1000.0)
        fault = route.get("fault")
        status = int(route.get("status", 200))
        ctype = route["content_type"] if "content_type" in route else DEFAULT_CT
        extra = route.get("headers") or {}
        if "generate" in route:
            body = hostile(route["generate"], int(route.get("size", 1 << 20)))
        elif "changing_rows" in route:
            body = changing_page(int(route["changing_rows"]), self.opened[0]).encode("utf-8")
        elif "body_base64" in route:
            body = base64.b64decode(route["body_base64"])
        elif "body" in route:
            body = route["body"].encode(route.get("encoding", "utf-8"))
        else:
            body = generate(base, site.cards, site.live)[1]

        if fault == "stall-headers":
            return self.hold()
        if fault == "stall-body":
            body = body if len(body) >= 2 else b"<p>" + b"x" * 4096 + b"</p>"
            self.reply(status, body, head, ctype, extra, send=body[:len(body) // 2])
            self.wfile.flush()
            return self.hold()
        if fault == "trickle":
            return self.trickle(status, body, ctype, extra, route.get("interval_ms", 2000))
        if fault == "drop":
            self.reply(status, body, head, ctype, extra, length=len(body) + 1000)
            return self.abort()
        if fault == "redirect-http" and self.server.name != "http":
            target = "http://127.0.0.1:%d%s" % (site.http_port, raw)
            return self.redirect(302, target, head, extra)
        if fault == "redirect":
            code = status if 300 <= status < 400 else 302
            if "redirect-count" not in route:
                return self.redirect(code, route.get("location", "/"), head, extra)
            if hop < int(route["redirect-count"]):
                target = "%s%sr=%d" % (base, "&" if "?" in base else "?", hop + 1)
                return self.redirect(code, target, head, extra)
            status = 200    # end of the chain: the actual content
        if fault == "oversize":
            return self.stream(int(route.get("size", OVERSIZE_DEFAULT)), head, ctype, extra)
        if fault == "no-status-line":
            # The body alone, as an HTTP/0.9 server would send it.
            self.close_connection = True
            self.wfile.write(body)
            return self.abort()
        if fault == "gzip":
            packed = gzip.compress(body)
            extra = dict(extra, **{"Content-Encoding": "gzip"})
            return self.reply(status, packed, head, ctype, extra)
        if fault not in (None, "redirect", "redirect-http"):
            sys.stderr.write("demo_site: unknown fault %r for %s\n" % (fault, raw))
        self.reply(status, body, head, ctype, extra)

    def trickle(self, status, body, ctype, extra, interval_ms):
        """The headers at once, then the body a byte at a time, INTERVAL_MS apart."""
        self.close_connection = True
        self.send_response(status)
        if ctype is not None:
            self.send_header("Content-Type", ctype)
        for name, value in extra.items():
            self.send_header(name, str(value))
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        try:
            for i in range(len(body)):
                self.wfile.write(body[i:i + 1])
                self.wfile.flush()
                time.sleep(interval_ms / 1000.0)
        except OSError:
            pass    # the client gave up, which is the point

    def redirect(self, code, location, head, extra):
        body = ('<p>页面已移动到 <a href="%s">%s</a></p>'
                % (html.escape(location), html.escape(location))).encode()
        self.reply(code, body, head, extra=dict(extra, Location=location))

    def stream(self, size, head, ctype, extra):
        """A chunked 200 of SIZE bytes of filler, in 64 KiB chunks."""
        self.send_response(200)
        if ctype is not None:
            self.send_header("Content-Type", ctype)
        for name, value in extra.items():
            self.send_header(name, str(value))
        self.send_header("Transfer-Encoding", "chunked")
        self.end_headers()
        if head:
            return
        line = b"<p>filler filler filler filler filler filler filler filler filler</p>\n"
        chunk = (b"<!DOCTYPE html><html><body>\n" + line * (65536 // len(line) + 1))[:65536]
        try:
            sent = 0
            while sent < size:
                piece = chunk[:min(len(chunk), size - sent)]
                self.wfile.write(b"%x\r\n%s\r\n" % (len(piece), piece))
                sent += len(piece)
            self.wfile.write(b"0\r\n\r\n")
        except OSError:
            self.close_connection = True    # client gave up, which is the point


class Listener(ThreadingHTTPServer):
    daemon_threads = True       # stalled connections never hold up exit
    block_on_close = False

    def __init__(self, name, port, site, ssl_ctx=None):
        self.name, self.site, self.ssl_ctx = name, site, ssl_ctx
        super().__init__(("127.0.0.1", port), Handler)

    def server_bind(self):
        socketserver.TCPServer.server_bind(self)    # skip HTTPServer's reverse DNS lookup
        self.server_name, self.server_port = "localhost", self.server_address[1]

    def get_request(self):
        # No handshake here: accept() must never wait on a slow or hostile client.
        sock, addr = self.socket.accept()
        if self.ssl_ctx is not None:
            sock = self.ssl_ctx.wrap_socket(sock, server_side=True, do_handshake_on_connect=False)
        return sock, addr

    def finish_request(self, request, client_address):
        if self.ssl_ctx is not None:
            try:
                request.settimeout(10)
                request.do_handshake()
            except OSError:
                return      # e.g. a client that does not trust our CA
        super().finish_request(request, client_address)

    def handle_error(self, request, client_address):
        exc = sys.exc_info()[1]
        if not isinstance(exc, (ConnectionError, TimeoutError, ssl.SSLError)):
            sys.stderr.write("demo_site: %s listener: %r\n" % (self.name, exc))


def main():
    ap = argparse.ArgumentParser(description="Local stand-in site for Tavrimo.")
    ap.add_argument("--state-dir", required=True)
    ap.add_argument("--port", type=int, default=0)
    ap.add_argument("--other-port", type=int, default=0)
    ap.add_argument("--http-port", type=int, default=0)
    ap.add_argument("--wrong-name-port", type=int, default=0)
    ap.add_argument("--second-port", type=int, default=0,
                    help="another host for redirects: the main certificate, its own request log")
    ap.add_argument("--old-tls-port", type=int, default=0,
                    help="the main certificate over TLS 1.1 at most")
    ap.add_argument("--latency-ms", type=int, default=0)
    ap.add_argument("--cards", type=int, default=40)
    ap.add_argument("--main-cert", choices=("own", "other"), default="own",
                    help="the main listener's certificate: from ca.pem, or from the other CA")
    ap.add_argument("--live-texts", action="store_true",
                    help="the first number of each listing page gets a new message every %d s"
                    % LIVE_SLOT_SECONDS)
    ap.add_argument("--blocked", action="store_true",
                    help="answer every request 403 with a challenge page (请完成安全验证)")
    ap.add_argument("--changed-layout", action="store_true",
                    help="serve listing and message pages in a layout the program does not read")
    args = ap.parse_args()
    if args.blocked:
        SITE_ANSWERS.add("blocked")
    if args.changed_layout:
        SITE_ANSWERS.add("changed")
    # Handlers first, so a signal during certificate set-up still ends us cleanly.
    stop = threading.Event()
    signal.signal(signal.SIGTERM, lambda *_: stop.set())
    signal.signal(signal.SIGINT, lambda *_: stop.set())

    state = os.path.abspath(args.state_dir)
    os.makedirs(state, exist_ok=True)
    ready = os.path.join(state, "ready.json")
    if os.path.exists(ready):
        os.remove(ready)
    ca, cert, key = ensure_pki(state, "", "Tavrimo Demo CA")
    other_ca, other_cert, other_key = ensure_pki(state, "other-", "Tavrimo Other CA")
    wrong_cert, wrong_key = ensure_leaf(state, "wrong-name-server", ca,
                                        os.path.join(state, "ca.key"), WRONG_NAMES)

    site = Site(state, args.cards, args.latency_ms,
                live_numbers(args.cards) if args.live_texts else frozenset())
    # "other" lets a test swap the site's certificate for one that clients refuse.
    main_cert, main_key = (cert, key) if args.main_cert == "own" else (other_cert, other_key)
    servers = [Listener("main", args.port, site, server_context(main_cert, main_key)),
               Listener("other", args.other_port, site, server_context(other_cert, other_key)),
               Listener("http", args.http_port, site),
               Listener("wrong-name", args.wrong_name_port, site,
                        server_context(wrong_cert, wrong_key)),
               Listener("second", args.second_port, site, server_context(cert, key)),
               Listener("old-tls", args.old_tls_port, site, old_tls_context(cert, key))]
    site.http_port = servers[2].server_port
    for srv in servers:
        threading.Thread(target=srv.serve_forever, daemon=True).start()

    info = {"port": servers[0].server_port, "other_port": servers[1].server_port,
            "http_port": servers[2].server_port, "wrong_name_port": servers[3].server_port,
            "second_port": servers[4].server_port, "old_tls_port": servers[5].server_port,
            "ca": ca, "other_ca": other_ca,
            "other_cert": other_cert, "other_key": other_key,
            "pid": os.getpid()}
    if not stop.is_set():
        with open(ready + ".tmp", "w") as f:
            json.dump(info, f)
        os.replace(ready + ".tmp", ready)
    while not stop.wait(0.2):
        pass
    # Shut the listeners down side by side; each shutdown() waits for its poll loop.
    closers = [threading.Thread(target=srv.shutdown) for srv in servers]
    for t in closers:
        t.start()
    for t in closers:
        t.join()
    for srv in servers:
        srv.server_close()


if __name__ == "__main__":
    main()
