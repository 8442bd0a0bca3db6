"""A cable plugged in and pulled out while the port dialog is open."""

import os
import signal
import subprocess
import time

from harness import DesktopCase, kill_group, wait_until

PORT = 200
DIALOG_TITLE = "COMポートの設定"
# Qt's keyboard input interval is 400 ms.
TYPE_AHEAD_RESET = 0.5


class PortsTest(DesktopCase):

    def start_radio(self, link):
        """The simulated radio on a pseudo-terminal, behind a link."""
        sim = subprocess.Popen([os.path.join(self.bin, "r77c-sim"), "--link", link],
                               cwd=self.work, env=self.env, stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL,
                               stderr=open(os.path.join(self.dir, "sim.log"), "ab"),
                               start_new_session=True)
        self.helpers.append(sim)
        self.wait_for(lambda: os.path.islink(link), f"the simulator to make {link}")
        return sim

    def stop_radio(self, sim, link):
        # SIGTERM: the simulator removes its link as it ends.
        os.killpg(sim.pid, signal.SIGTERM)
        sim.wait(10)
        kill_group(sim)
        self.wait_for(lambda: not os.path.lexists(link), f"{link} to go with the simulator")

    def dialog_picture(self, dialog):
        return self.pixels(dialog)[2]

    def choose_port(self, dialog, unlike):
        """Types the port number into the closed list, as a person picks an
        item by its first characters; the picture once it shows a choice
        other than `unlike`, else None."""
        # Keys typed within the toolkit's type-ahead interval add to the
        # text searched for: let the last ones expire first.
        last = getattr(self, "_typed_at", 0.0)
        wait_until(lambda: time.monotonic() - last > TYPE_AHEAD_RESET, TYPE_AHEAD_RESET * 2)
        self.type(str(PORT))
        self._typed_at = time.monotonic()
        self.settle()
        picture = self.dialog_picture(dialog)
        return picture if picture != unlike else None

    def test_open_dialog_follows_the_radio_link(self):
        folder = os.path.join(self.dir, "ports")
        os.makedirs(folder)
        link = os.path.join(folder, "radio")
        self.write_settings(f"[Ports]\nCOM{PORT}={link}\n")
        app = self.start()
        self.focus_main()
        self.key("alt+c")
        self.wait_for_popup("the COM port menu to drop down")
        self.key("p")
        dialog = self.wait_for_window(lambda title: title == DIALOG_TITLE,
                                      "the port selection dialog")
        self.settle()
        without = self.dialog_picture(dialog)
        # Not in the list yet: typing its number chooses nothing new.
        self.check(self.choose_port(dialog, without) is None,
                   f"COM{PORT} could be chosen before its device existed")

        sim = self.start_radio(link)
        # The list is refilled while it stays closed: the number can be typed.
        chosen = self.wait_for(lambda: self.choose_port(dialog, without),
                               f"COM{PORT} to appear in the open dialog's list")

        self.stop_radio(sim, link)
        # The chosen item went with its device.
        self.wait_for(lambda: self.dialog_picture(dialog) != chosen,
                      f"COM{PORT} to leave the open dialog's list")
        self.check(self.choose_port(dialog, chosen) is not None,
                   f"COM{PORT} could still be chosen after its device went")

        # Back again, the same choice shows as before, and OK takes it.
        self.start_radio(link)
        self.wait_for(lambda: self.choose_port(dialog, None) == chosen,
                      f"COM{PORT} to come back to the open dialog's list")
        self.key("Return")
        self.wait_for(lambda: not app.dialogs(), "the dialog to close on OK")
        self.key("alt+F4")
        self.wait_for_exit(app)
        saved = (self.settings() or {}).get("Global", {}).get("ComPort")
        self.check(saved == str(PORT), f"the saved port is {saved!r}, not {PORT}")
