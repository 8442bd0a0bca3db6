"""Program > 接続診断 (Connection test) against the demo radio and a port
that does not exist."""

import os

from harness import DesktopCase

CAPTION = "接続診断"
# The radio check asks the radio at the cable's speed: well under a second.
TEST_TIMEOUT = 20.0


class DoctorTest(DesktopCase):

    def connection_test(self, app):
        self.focus_main()
        self.key("alt+p")
        self.wait_for_popup("the Program menu to drop down")
        self.key("t")
        return self.wait_for_window(lambda title: title.startswith(CAPTION),
                                    "the connection test window", app)

    def outcome(self, app, what):
        """The window's title once the test is over: the caption and its outcome."""
        return self.wait_for(
            lambda: next((t for _, t in app.dialogs() if t.startswith(CAPTION + " - ")), None),
            what, TEST_TIMEOUT, app)

    def test_every_check_passes_against_the_demo_radio(self):
        app = self.start("--demo")
        self.connection_test(app)
        title = self.outcome(app, "the connection test to finish")
        self.check(title == f"{CAPTION} - 合格",
                   f"against the demo radio the connection test ends with '{title}'", app)
        # Closed by the keyboard alone.
        self.key("Escape")
        self.wait_for(lambda: not app.dialogs(), "the connection test window to close")

    def test_a_port_that_does_not_exist_fails_the_first_check(self):
        missing = os.path.join(self.work, "no-such-cable")
        self.write_settings(f"[Ports]\nCOM250={missing}\n")
        app = self.start("/c:250")
        self.connection_test(app)
        title = self.outcome(app, "the connection test to finish")
        self.check(title == f"{CAPTION} - 不合格: ポートがある",
                   f"against {missing} the connection test ends with '{title}'", app)
        # The tool, on the same port, agrees: the first check fails.
        result = self.cli("doctor", "--port", "250", check=False)
        self.check("1. ポートがある: 不合格" in result, f"mxr77c-cli doctor said:\n{result}", app)
