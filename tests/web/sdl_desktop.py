"""The SDL desktop game under an Xvfb of its own, for the checks that play it against a page: its LCD read
from screenshots of the X screen with read_lcd, real keys pressed with xdotool, its window closed as a
window manager closes one (x11_wm_helper close)."""
import os
import re
import select
import shutil
import subprocess
import time


def rows_of_text(lines):
    """read_lcd's four lines as lists of character codes ({N} is one cell of code N)."""
    return [[int(t[1:-1]) if t.startswith('{') else ord(t) for t in re.findall(r'\{\d+\}|.', line)]
            for line in lines]


class Xvfb:
    """A private X server on a display it picks itself (-displayfd), ended by its process id."""

    def __init__(self, screen='960x360x24', timeout=20):
        for tool in ('Xvfb', 'xdotool', 'import'):
            if shutil.which(tool) is None:
                raise RuntimeError(f'missing program: {tool} (scripts/setup-debian.sh --web-tests)')
        read, write = os.pipe()
        self.proc = subprocess.Popen(['Xvfb', '-displayfd', str(write), '-screen', '0', screen, '-nolisten', 'tcp'],
                                     pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        os.close(write)
        number, deadline = b'', time.monotonic() + timeout
        try:
            while not number.endswith(b'\n'):
                left = deadline - time.monotonic()
                if left <= 0 or not select.select([read], [], [], left)[0]:
                    raise RuntimeError(f'Xvfb did not start within {timeout} s')
                chunk = os.read(read, 16)
                if not chunk:
                    raise RuntimeError(f'Xvfb did not start: {self.proc.stderr.read().decode(errors="replace")}')
                number += chunk
        except RuntimeError:
            self.close()
            raise
        finally:
            os.close(read)
        self.display = ':' + number.decode().strip()

    def close(self):
        if self.proc.poll() is None:
            self.proc.terminate()
        self.proc.wait()


class SdlGame:
    """The desktop game in a fresh copy of its folder, its window on `xvfb`; stderr and stdout kept in `work`."""

    def __init__(self, game, read_lcd, wm_helper, xvfb, work, args, settings='0,1'):
        self.read_lcd, self.wm_helper, self.work = read_lcd, wm_helper, work
        self.env = dict(os.environ, DISPLAY=xvfb.display, SDL_VIDEODRIVER='x11', SDL_AUDIODRIVER='dummy')
        self.env.pop('WAYLAND_DISPLAY', None)
        run = os.path.join(work, 'desktop')
        shutil.rmtree(run, ignore_errors=True)
        shutil.copytree(os.path.dirname(os.path.abspath(game)), run)
        with open(os.path.join(run, 'TQ316_ini.txt'), 'w') as f:
            f.write(settings)
        self.out, self.err = os.path.join(work, 'desktop.out'), os.path.join(work, 'desktop.err')
        with open(self.out, 'w') as out, open(self.err, 'w') as err:
            self.proc = subprocess.Popen([os.path.join(run, os.path.basename(game)), *args], cwd=run, env=self.env,
                                         stdout=out, stderr=err)
        found = self.x(['timeout', '20', 'xdotool', 'search', '--sync', '--name', '^TQ-316 SPEED$'])
        if found.returncode != 0 or not found.stdout.split():
            self.kill()
            raise RuntimeError(f'no window titled TQ-316 SPEED within 20 s; the game said: {self.said()}')
        self.window = found.stdout.split()[0]

    def x(self, command):
        return subprocess.run(command, env=self.env, capture_output=True, text=True)

    def said(self):
        with open(self.err, errors='replace') as f:
            return f.read().strip()

    def rows(self):
        """The LCD's four rows (the window's client area lies at (0, 0): there is no window manager), or None
        while a screenshot or its reading fails."""
        shot = os.path.join(self.work, 'desktop.ppm')
        if self.x(['import', '-window', 'root', '-depth', '8', 'ppm:' + shot]).returncode != 0:
            return None
        read = subprocess.run([self.read_lcd, shot, '0', '0'], capture_output=True, text=True)
        rows = rows_of_text(read.stdout.splitlines()) if read.returncode == 0 else []
        return rows if len(rows) == 4 and all(len(r) == 20 for r in rows) else None

    def wait_rows(self, test, timeout):
        """The rows once they pass `test`, or None after `timeout` s; `last` holds the last rows read."""
        deadline = time.monotonic() + timeout
        self.last = None
        while time.monotonic() < deadline:
            rows = self.rows()
            if rows is not None:
                self.last = rows
                if test(rows):
                    return rows
            time.sleep(0.05)
        return None

    def focus(self):
        return self.x(['timeout', '10', 'xdotool', 'windowfocus', '--sync', self.window]).returncode == 0

    def press(self, key):
        """A real key, held long enough for the game's 5 ms polls to see it, also across a 120 ms beep."""
        self.x(['xdotool', 'keydown', key])
        time.sleep(0.15)
        self.x(['xdotool', 'keyup', key])

    def close_window(self):
        """The window manager's close (WM_DELETE_WINDOW); False when the request could not be sent."""
        return self.x([self.wm_helper, 'close', self.window]).returncode == 0

    def wait_exit(self, timeout):
        """The exit code, or None while the game still runs after `timeout` s."""
        try:
            return self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            return None

    def kill(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
