"""A small client of Chromium's DevTools protocol, standard library only.

Chromium runs headless with --remote-debugging-pipe: commands go to its file
descriptor 3 and answers come from its descriptor 4, as JSON texts each ended
by a NUL byte, so no WebSocket is needed. Used by the browser check and the
browser benchmarks.

Chromium is taken from TQ_CHROMIUM, else from PATH (chromium, chromium-browser,
google-chrome). It gets a fresh profile folder, removed again by close(), and
--no-sandbox only when running as root.
"""
import base64
import json
import os
import queue
import shutil
import subprocess
import tempfile
import threading
import time


def find_chromium():
    for name in (os.environ.get('TQ_CHROMIUM'), 'chromium', 'chromium-browser', 'google-chrome'):
        if name and shutil.which(name):
            return shutil.which(name)
    raise RuntimeError('no Chromium found (set TQ_CHROMIUM or install chromium)')


class ProtocolError(RuntimeError):
    pass


class Browser:
    def __init__(self, extra_args=()):
        self.profile = tempfile.mkdtemp(prefix='tq-chromium-')
        args = [find_chromium(), '--headless', '--disable-gpu', '--no-first-run',
                '--disable-background-networking', '--disable-component-update', '--disable-sync',
                '--user-data-dir=' + self.profile, '--remote-debugging-pipe', *extra_args]
        if os.geteuid() == 0:
            args.insert(1, '--no-sandbox')
        to_child, self._out = os.pipe()
        self._in, from_child = os.pipe()

        def pipes_as_3_and_4():
            # Moved out of the way first, in case one of them already is 3 or 4.
            a, b = os.dup(to_child), os.dup(from_child)
            os.dup2(a, 3)
            os.dup2(b, 4)

        # Its crash reporter keeps its settings under the user's configuration
        # folder whatever the profile: there, too, the browser gets a folder of
        # its own, so a check leaves nothing in the tester's home.
        env = {**os.environ, 'XDG_CONFIG_HOME': self.profile, 'XDG_CACHE_HOME': self.profile}
        self.proc = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL, pass_fds=(3, 4),
                                     preexec_fn=pipes_as_3_and_4, env=env)
        os.close(to_child)
        os.close(from_child)
        self._next_id = 0
        self._answers = {}
        self._answered = threading.Condition()
        self.events = queue.Queue()
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()

    def _read(self):
        buffer = b''
        while True:
            chunk = os.read(self._in, 65536)
            if not chunk:
                break
            buffer += chunk
            while b'\0' in buffer:
                text, buffer = buffer.split(b'\0', 1)
                message = json.loads(text)
                if 'id' in message:
                    with self._answered:
                        self._answers[message['id']] = message
                        self._answered.notify_all()
                else:
                    self.events.put(message)
        with self._answered:
            self._answers[None] = {'error': {'message': 'Chromium has gone'}}
            self._answered.notify_all()

    def send(self, method, params=None, session=None, timeout=30):
        self._next_id += 1
        ident = self._next_id
        message = {'id': ident, 'method': method, 'params': params or {}}
        if session:
            message['sessionId'] = session
        os.write(self._out, json.dumps(message).encode() + b'\0')
        deadline = time.monotonic() + timeout
        with self._answered:
            while ident not in self._answers and None not in self._answers:
                left = deadline - time.monotonic()
                if left <= 0:
                    raise ProtocolError(f'{method}: no answer in {timeout} s')
                self._answered.wait(left)
            answer = self._answers.pop(ident, None) or self._answers[None]
        if 'error' in answer:
            raise ProtocolError(f"{method}: {answer['error'].get('message')}")
        return answer.get('result', {})

    def new_page(self, width=1400, height=900, own_context=False):
        """A page; with own_context, in a browser context of its own (its own
        storage, cookies and service workers, as another person's browser)."""
        params = {'url': 'about:blank'}
        if own_context:
            params['browserContextId'] = self.send('Target.createBrowserContext')['browserContextId']
        target = self.send('Target.createTarget', params)['targetId']
        session = self.send('Target.attachToTarget', {'targetId': target, 'flatten': True})['sessionId']
        page = Page(self, session)
        page.send('Emulation.setDeviceMetricsOverride',
                  {'width': width, 'height': height, 'deviceScaleFactor': 1, 'mobile': False})
        return page

    def new_phone(self, width=390, height=844, scale=3, own_context=False):
        """A page emulating a phone: its viewport in css px, its pixel density, touch."""
        page = self.new_page(own_context=own_context)
        page.phone(width, height, scale)
        return page

    def close(self):
        try:
            self.send('Browser.close', timeout=5)
        except ProtocolError:
            pass
        try:
            self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
        os.close(self._out)
        shutil.rmtree(self.profile, ignore_errors=True)


class Page:
    def __init__(self, browser, session):
        self.browser = browser
        self.session = session

    def send(self, method, params=None, timeout=30):
        return self.browser.send(method, params, self.session, timeout)

    def navigate(self, url, timeout=30):
        """Opens `url` and returns once its document has loaded."""
        self.send('Page.navigate', {'url': url})
        self.wait_for("location.href !== 'about:blank' && document.readyState === 'complete'",
                      timeout, 'loading ' + url)

    def evaluate(self, expression, await_promise=False):
        result = self.send('Runtime.evaluate', {'expression': expression, 'returnByValue': True,
                                                'awaitPromise': await_promise})
        if 'exceptionDetails' in result:
            raise ProtocolError(f"{expression[:60]}...: {result['exceptionDetails'].get('text')}")
        return result['result'].get('value')

    def wait_for(self, expression, timeout, what=None, step=0.02, await_promise=False):
        """Evaluates `expression` (a promise, awaited, with await_promise) until it
        gives a true value; returns that value."""
        deadline = time.monotonic() + timeout
        while True:
            value = self.evaluate(expression, await_promise)
            if value:
                return value
            if time.monotonic() > deadline:
                raise TimeoutError(what or expression)
            time.sleep(step)

    def wait_event(self, method, timeout):
        """The params of this page's next event `method` within `timeout` s (the
        domain enabled); the events before it are dropped."""
        deadline = time.monotonic() + timeout
        while True:
            left = deadline - time.monotonic()
            if left <= 0:
                raise TimeoutError(method)
            try:
                event = self.browser.events.get(timeout=left)
            except queue.Empty:
                continue
            if event.get('method') == method and event.get('sessionId') == self.session:
                return event.get('params', {})

    # The text a key types, where it is not the key's own name.
    TEXTS = {'Enter': '\r'}

    def key(self, code, key, vk, down):
        params = {'type': 'keyDown' if down else 'keyUp', 'code': code, 'key': key,
                  'windowsVirtualKeyCode': vk, 'nativeVirtualKeyCode': vk}
        text = key if len(key) == 1 else self.TEXTS.get(key)
        if down and text:
            params['text'] = text
        self.send('Input.dispatchKeyEvent', params)

    def press(self, code, key, vk, hold=0.1):
        self.key(code, key, vk, True)
        time.sleep(hold)
        self.key(code, key, vk, False)

    def mouse(self, x, y, down):
        self.send('Input.dispatchMouseEvent', {'type': 'mousePressed' if down else 'mouseReleased',
                                               'x': x, 'y': y, 'button': 'left', 'clickCount': 1})

    def phone(self, width, height, scale=3):
        self.send('Emulation.setDeviceMetricsOverride',
                  {'width': width, 'height': height, 'deviceScaleFactor': scale, 'mobile': True,
                   'screenOrientation': {'type': 'portraitPrimary' if height >= width else 'landscapePrimary',
                                         'angle': 0 if height >= width else 90}})
        self.send('Emulation.setTouchEmulationEnabled', {'enabled': True, 'maxTouchPoints': 5})

    def touch(self, x, y, down):
        self.send('Input.dispatchTouchEvent', {'type': 'touchStart' if down else 'touchEnd',
                                               'touchPoints': [{'x': x, 'y': y}] if down else []})

    def tap(self, x, y, hold=0.04):
        self.touch(x, y, True)
        time.sleep(hold)
        self.touch(x, y, False)

    def centre(self, selector):
        """The middle of the element's box, in css px."""
        return self.evaluate("(() => { const r = document.querySelector(%s).getBoundingClientRect();"
                             " return [r.x + r.width / 2, r.y + r.height / 2]; })()" % json.dumps(selector))

    def canvas(self, selector='#screen'):
        """The canvas's pixels: (width, height, RGBA bytes)."""
        w, h, data = self.evaluate(
            "(() => { const c = document.querySelector('%s');"
            " const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;"
            " let s = ''; for (let i = 0; i < d.length; i += 0x8000)"
            " s += String.fromCharCode.apply(null, d.subarray(i, i + 0x8000));"
            " return [c.width, c.height, btoa(s)]; })()" % selector)
        return w, h, base64.b64decode(data)
