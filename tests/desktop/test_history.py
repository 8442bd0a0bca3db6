"""File > 履歴 (History) with the demo radio: a read is kept, opens as an
untitled document, and goes back to the radio after the question."""

import os

from harness import APP_TITLE, UNTITLED, DesktopCase
from test_radio import CLONE_TIMEOUT, demo_memory

HISTORY = "履歴"


class HistoryTest(DesktopCase):

    def menu(self, heading, item):
        self.focus_main()
        self.key(heading)
        self.wait_for_popup("the menu to drop down")
        self.key(item)

    def answer_question(self, key):
        self.wait_for_window(lambda title: title == APP_TITLE, "a question")
        self.key(key)

    def test_a_read_is_kept_opened_and_written_back(self):
        document = self.prepared_image(["CL_DigCall_SelfName=DOC"], "document.rcf")
        app = self.start("--demo", document)
        memory = self.wait_for(lambda: demo_memory(app), "the demo radio to start")
        radio_before = self.dump(memory)
        self.assertNotEqual(radio_before["self"]["name"], "DOC")

        # Program > Read: kept in the history.
        self.menu("alt+p", "r")
        self.wait_for(lambda: app.title() == f"{UNTITLED} - {APP_TITLE}",
                      "the read to end", timeout=CLONE_TIMEOUT)
        self.wait_for(lambda: not app.others(), "the progress window to close")

        # Another document goes to the radio.
        self.focus_main()
        self.key("ctrl+o")
        self.answer_question("alt+n")  # the read document is not saved
        self.wait_for_window(lambda title: title != APP_TITLE, "the open dialog")
        self.settle(0.5)
        self.type(document)
        self.key("Return")
        self.wait_for_title(f"document.rcf - {APP_TITLE}")
        before = self.mtime(memory)
        self.menu("alt+p", "w")
        self.answer_question("Return")
        self.wait_for_file_change(memory, before, "the radio to take the document",
                                  timeout=CLONE_TIMEOUT)
        self.wait_for(lambda: self.dump(memory)["self"]["name"] == "DOC",
                      "the radio to hold the document")
        # The write says it is done.
        self.answer_question("Return")
        self.wait_for(lambda: not app.others(), "the write to end", timeout=CLONE_TIMEOUT)

        # File > History: the read, found by its operation.
        self.menu("alt+f", "h")
        self.wait_for_window(lambda title: title == HISTORY, "the history window")
        self.settle(0.5)
        self.type("read")
        self.key("Tab")  # into the list: its first row is chosen
        self.settle()

        # Open: the radio's old settings as an untitled document.
        self.key("alt+o")
        self.wait_for(lambda: app.title() == f"{UNTITLED} - {APP_TITLE}",
                      "the entry to open as an untitled document")
        self.focus_main()
        self.key("ctrl+s")
        self.wait_for_window(lambda title: title not in (APP_TITLE, HISTORY), "the save dialog")
        self.settle(0.5)
        opened = os.path.join(self.work, "opened.rcf")
        self.type(opened)
        self.key("Return")
        self.wait_for(lambda: os.path.exists(opened), f"{opened} to be written")
        self.check(self.dump(opened)["self"] == radio_before["self"],
                   f"the entry opened as {self.dump(opened)['self']}, the radio held "
                   f"{radio_before['self']}")

        # Write to the radio, after the question naming the entry.
        window = self.wait_for_window(lambda title: title == HISTORY, "the history window")
        self.run_x_activate(window)
        before = self.mtime(memory)
        self.key("alt+w")
        self.answer_question("Return")
        self.wait_for_file_change(memory, before, "the radio to take the entry back",
                                  timeout=CLONE_TIMEOUT)
        self.wait_for(lambda: self.dump(memory)["self"] == radio_before["self"],
                      "the radio to hold what it held before", timeout=CLONE_TIMEOUT)
        self.answer_question("Return")

    def run_x_activate(self, window):
        from harness import xdo
        xdo("windowactivate", "--sync", str(window))
        self.settle()
