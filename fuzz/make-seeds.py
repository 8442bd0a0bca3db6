#!/usr/bin/env python3
"""Writes the harnesses' starting corpora into fuzz/corpus from the project's own
test data and table, and from conversations built by the radio's framing
rules. Run again after the table or the test data change:
    python3 fuzz/make-seeds.py [BUILD]     (BUILD/bin/MXR77C.rcs joins the image seeds)
"""
import os
import re
import shutil
import sys

here = os.path.dirname(os.path.abspath(__file__))
root = os.path.dirname(here)
corpus = os.path.join(here, "corpus")


def put(harness, name, data):
    folder = os.path.join(corpus, harness)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def fresh(harness):
    shutil.rmtree(os.path.join(corpus, harness), ignore_errors=True)


def sj(text):
    return text.encode("cp932")


# ---- image files and CSV files: the test data as they are

def image_seeds(build):
    fresh("ImageFileFuzz")
    with open(os.path.join(root, "tests/data/pattern.rcf"), "rb") as f:
        put("ImageFileFuzz", "pattern.rcf", f.read())
    initial = os.path.join(build, "bin/MXR77C.rcs") if build else None
    if initial and os.path.exists(initial):
        with open(initial, "rb") as f:
            put("ImageFileFuzz", "initial.rcs", f.read())


def csv_seeds():
    fresh("CsvImportFuzz")
    folder = os.path.join(root, "tests/data/csv")
    for name in sorted(os.listdir(folder)):
        with open(os.path.join(folder, name), "rb") as f:
            data = f.read()
        # The first byte chooses the list: even the individual list, odd the group list.
        choice = b"\x01" if name.startswith("group") else b"\x00"
        put("CsvImportFuzz", name, choice + data)


# ---- the radio's side of a conversation

def frame(command, body):
    return bytes([0xFE, 0xFE, 0xEF, 0xEE, command]) + bytes(body) + bytes([0xFD])


def block(address, data):
    raw = [address >> 8 & 0xFF, address & 0xFF, len(data)] + list(data)
    raw.append((0x100 - sum(raw)) & 0xFF)
    return b"".join(b"%02X" % b for b in raw)


def identity():
    info = [42, 1, 0x10] + [0] * 39
    return frame(0xE1, [0x40, 0x01, 0x00, 0x21] + info)


def read_answer(size=64):
    out = b""
    for address in range(0, 0x0B74, size):
        count = min(size, 0x0B74 - address)
        out += frame(0xE4, block(address, [(address + i) * 7 & 0xFF for i in range(count)]))
    return out + frame(0xE5, b"Norv Inc.")


def answer(data, delay=1):
    return bytes([len(data) >> 8 & 0xFF, len(data) & 0xFF, delay]) + data


def clone_seeds():
    fresh("CloneDriverFuzz")
    fresh("FramerFuzz")
    # operation, options, block choice (block size = 1 + choice), then answers
    put("CloneDriverFuzz", "probe", bytes([0, 0x18, 63]) + answer(identity()))
    put("CloneDriverFuzz", "identify", bytes([1, 0x18, 63]) + answer(identity()))
    put("CloneDriverFuzz", "identify-watched", bytes([1, 0x98, 63]) + answer(identity()))
    put("CloneDriverFuzz", "read", bytes([2, 0x18, 63]) + answer(read_answer()))
    put("CloneDriverFuzz", "read-watched", bytes([2, 0x98, 63]) + answer(read_answer()))
    put("CloneDriverFuzz", "read-any", bytes([3, 0x18, 63]) + answer(read_answer(32)))
    ack = answer(b"\xF0")
    accepted = answer(frame(0xE6, [0x00]))
    put("CloneDriverFuzz", "write", bytes([4, 0x18, 63]) + answer(b"") + ack * 48 + accepted)
    put("CloneDriverFuzz", "write-ready", bytes([4, 0x1C, 63]) + answer(b"\xF0") + ack * 48 + accepted)
    put("CloneDriverFuzz", "write-refused", bytes([4, 0x18, 63]) + answer(b"") + answer(b"\xFA"))
    put("FramerFuzz", "identity", identity())
    put("FramerFuzz", "read", read_answer())
    put("FramerFuzz", "noise", b"\x00\x55\x7F" + identity() + b"\xFE" * 3 + b"\xFD")


# ---- texts: the table, sheets, arguments, settings, requests

def table_lines():
    with open(os.path.join(root, "text/BuiltinTable.txt"), encoding="utf-8") as f:
        return f.read().split("\n")


def text_seeds():
    fresh("TextTableFuzz")
    lines = table_lines()
    put("TextTableFuzz", "builtin", sj("\n".join(lines)))
    put("TextTableFuzz", "small", sj("#Start_Of_Ovl\n#GI_Sys_AppTitle\nMX-R77C\n#A\n1\n2\n#End_Of_Ovl"))


def sheets_in(lines, prefix):
    """(name, style, basic cell, cell lines) of each sheet in table lines."""
    found = []
    for i, line in enumerate(lines):
        m = re.match(r"#(%s\w*)_Style$" % prefix, line)
        if not m:
            continue
        name = m.group(1)
        body = {}
        key = None
        for other in lines[i:]:
            if other.startswith("#"):
                if not other.startswith("#" + name + "_"):
                    break
                key = other[len(name) + 2:]
                body[key] = []
            elif key:
                body[key].append(other)
        found.append((name, body.get("Style", [""]), body.get("BasicCell", [""]), body.get("Cells", [])))
    return found


def sheet_seeds():
    fresh("SheetFuzz")
    script = "".join(chr(c) for c in [0, 10, 20, 30, 2, 8, 3, 1, 65, 6, 4, 7, 9, 19, 5, 45, 0])
    sources = [(table_lines(), "GI_Sheet_")]
    for name in sorted(os.listdir(os.path.join(root, "tests/data/sheets"))):
        with open(os.path.join(root, "tests/data/sheets", name), encoding="utf-8") as f:
            sources.append((f.read().split("\n"), "T_"))
    for lines, prefix in sources:
        for name, style, basic, cells in sheets_in(lines, prefix):
            text = "\n".join([script, " ".join(style) or "", basic[0] if basic else ""] + cells)
            put("SheetFuzz", name, text.encode("cp932", errors="replace"))


def small_seeds():
    for h in ("CommandLineFuzz",):
        fresh(h)
    for i, args in enumerate([["/c:7", "file.rcf"], ["/s:n", "/w", "a b.rcf"], ["/C:256", "/reserve", "/p:R77C"],
                              ["x/c:3", "/S:H", "c:\\radios\\x.rcf"]]):
        put("CommandLineFuzz", "args%d" % i, "\0".join(args).encode())
    fresh("FleetRadiosFuzz")
    radios = ("CL_DigCall_SelfName,CL_DigCall_TxMyName,CL_IndvList_Name[3],CT_GrpList.CL_GrpList_Name[0]\r\n"
              "\u8eca\u4e21\uff11,ON,A,B\r\n,OFF,,C\r\n")
    put("FleetRadiosFuzz", "cp932.csv", sj(radios))
    put("FleetRadiosFuzz", "utf8-bom.csv", b"\xef\xbb\xbf" + radios.encode())


# ---- the settings: a set as the application saves it, then values changed

SETTING_VALUES = [("Global", "BBT"), ("Global", "ComPort"), ("Global", "ComSpeedHigh"),
                  ("Global", "Current Directory"), ("Recent File List", "Recent0"),
                  ("Recent File List", "Recent9"), ("View Option", "FontSize Percentage"),
                  ("View Option", "Toolbar Visible"), ("View Option", "Language"),
                  ("Window Position", "Left"), ("Window Position", "Top"), ("Window Position", "Width"),
                  ("Window Position", "Height"), ("Window Position", "SplitterV"),
                  ("Setup", "Increment Id"), ("Setup", "FreqEditable"), ("Setup", "ModelType")]


def setting(key, name, value):
    """One change in the harness's terms: the value's position, then 2 (an integer,
    32 bits) or 3 (a text, its length in two bytes)."""
    at = SETTING_VALUES.index((key, name))
    if isinstance(value, int):
        return bytes([at, 2]) + (value & 0xFFFFFFFF).to_bytes(4, "big")
    return bytes([at, 3]) + len(value).to_bytes(2, "big") + value


def saved(values):
    return b"".join(setting(key, name, value) for (key, name), value in values.items())


def settings_seeds():
    fresh("SettingsFuzz")
    put("SettingsFuzz", "good", b"")
    put("SettingsFuzz", "text-port", bytes([1, 3, 4]) + b"COM7")
    put("SettingsFuzz", "no-window", bytes([9, 1, 11, 0, 12, 2, 0x7F, 0xFF, 0xFF, 0xFF]))
    # Every value the harness reaches, as the settings test's complete saved set
    # holds it: each differs from its default.
    complete = {("Global", "BBT"): 753951, ("Global", "ComPort"): 7, ("Global", "ComSpeedHigh"): 0,
                ("Global", "Current Directory"): b"/home/user/radio",
                ("Recent File List", "Recent0"): b"/r/f0.rcf", ("Recent File List", "Recent9"): b"/r/f9.rcf",
                ("View Option", "FontSize Percentage"): 120, ("View Option", "Toolbar Visible"): 0,
                ("View Option", "Language"): 1, ("Window Position", "Left"): 10,
                ("Window Position", "Top"): 20, ("Window Position", "Width"): 1000,
                ("Window Position", "Height"): 700, ("Window Position", "SplitterV"): 321,
                ("Setup", "Increment Id"): 1, ("Setup", "FreqEditable"): 1, ("Setup", "ModelType"): 3}
    put("SettingsFuzz", "complete", saved(complete))
    # The same set at the edges of each range, with a folder name in UTF-8 and
    # the window as large as the screen.
    edges = dict(complete)
    edges.update({("Global", "ComPort"): 256, ("Global", "ComSpeedHigh"): 1,
                  ("Global", "Current Directory"): "/home/user/\u7121\u7dda".encode(),
                  ("View Option", "FontSize Percentage"): 1000, ("View Option", "Toolbar Visible"): 1,
                  ("View Option", "Language"): 0, ("Window Position", "Left"): 0,
                  ("Window Position", "Top"): 0, ("Window Position", "Width"): 1280,
                  ("Window Position", "Height"): 800, ("Setup", "ModelType"): 0})
    put("SettingsFuzz", "complete-edges", saved(edges))
    smallest = dict(complete)
    smallest.update({("Global", "ComPort"): 1, ("View Option", "FontSize Percentage"): 25,
                     ("Recent File List", "Recent9"): b""})
    put("SettingsFuzz", "complete-smallest", saved(smallest))


# ---- requests to the link handler, as the sheets send them

def link_ids():
    with open(os.path.join(root, "model/indLinkNames.cpp"), encoding="utf-8") as f:
        text = f.read()
    table = text[text.index("kLinks[] = {"):]
    names = re.findall(r'"([^"]+)"', table[:table.index("};")])
    return {name: i for i, name in enumerate(names)}


NO_CATEGORY = 12
CATEGORIES = {"CT_Null": 0, "CT_PopupMenu": 1, "CT_IndvList": 7, "CT_GrpList": 8}
# The harness's request codes, by position: query, Enter, Space, Backspace,
# click, left, right, input method. Above them, the way: 8 typed text, 16 a
# list choice, 24 a pop-up command; 0x80 an action, as every user request is.
QUERY, ENTER, SPACE, BACKSPACE, CLICK, LEFT, RIGHT = range(7)
ACTION, TYPED, CHOSEN, COMMAND = 0x80, 8, 16, 24


def send(category, link, index, kind, tail=b""):
    """One request: the category, the link (two bytes), the index (from -2), the kind."""
    return bytes([category, link >> 8, link & 0xFF, index + 2, kind]) + tail


def session(category, link, index, text):
    """What a sheet sends for one cell: the paint's query for its text and
    state, the keys, a typed text committed, both list choices, and the query
    again."""
    out = send(category, link, index, 0)
    for key in (ENTER, CLICK, SPACE, BACKSPACE, LEFT, RIGHT):
        out += send(category, link, index, ACTION | key)
    out += send(category, link, index, ACTION | TYPED, len(text).to_bytes(2, "big") + text)
    for choice in (1, 0):
        out += send(category, link, index, ACTION | CHOSEN, bytes([choice + 2]))
    return out + send(category, link, index, 0)


def requests(image_changes, info, body):
    changes = b"".join(a.to_bytes(2, "big") + bytes([v]) for a, v in image_changes)
    return bytes([len(image_changes)]) + changes + bytes(info).ljust(42, b"\0") + body


def link_seeds():
    fresh("LinkRequestsFuzz")
    ids = link_ids()
    identity_info = [42, 1, 0x10]  # as the radio of the clone seeds identifies itself
    # image changes, information block, then requests: category, link (2 bytes), index, kind, text
    walk = b""
    for link in range(0, 357, 7):
        walk += bytes([0, link >> 8, link & 0xFF, 2, 0x80 | 8, 0, 4]) + b"AB12"
        walk += bytes([0, link >> 8, link & 0xFF, 3, 0x80 | 2])
    put("LinkRequestsFuzz", "walk", requests([], [], walk))

    name = sj("\u7121\u7dda A")  # a name as typed: code page 932
    own = {"CL_DigCall_SelfId": b"5", "CL_DigCall_SelfId_MakerId": b"300", "CL_DigCall_SelfId_IndvId": b"2097151",
           "CL_DigCall_SelfName": name, "CL_DigCall_TxMyName": b"ON", "CL_DigCall_ReplyType": b"1",
           "CL_DigCall_ReplyWaitTime": b"3", "CL_DigCall_ReSendNum": b"2"}
    for n in range(ids["CL_SetMode_MicGain"], ids["CL_SetMode_BackLight"] + 1):
        own[n] = sj("\u25cb")
    body = b"".join(session(NO_CATEGORY, ids.get(k, k), 0, t) for k, t in own.items())
    put("LinkRequestsFuzz", "none-own-settings", requests([], [], body))

    info = [n for n in ids if n.startswith(("CL_AppInfo_", "CL_CloneInfo_"))]
    body = b"".join(session(NO_CATEGORY, ids[n], 0, b"X") for n in info)
    put("LinkRequestsFuzz", "none-information", requests([], identity_info, body))

    # The lists' entries shown elsewhere: by entry number, in no category.
    shown = [n for n in ids if n.startswith("CL_IdList_") or re.match(r"CL_GrpList_.*Disp$", n)]
    body = b"".join(session(NO_CATEGORY, ids[n], i, b"7") for n in shown for i in (0, 5, 29))
    put("LinkRequestsFuzz", "none-list-views", requests([], [], body))

    # Row numbers and fixed texts, as the lists' first column asks them.
    numbers = [n for n in ids if n.startswith(("CL_Mch_No", "CL_Misc_")) or re.match(r"Flex\d$|FlexMark$", n)]
    body = b"".join(session(CATEGORIES["CT_Null"], ids[n], i, b"1") for n in numbers for i in (0, 1, 29, 62))
    put("LinkRequestsFuzz", "null-numbers", requests([], [], body))

    popup = [n for n in ids if n.startswith("CL_PMenu_")]
    lists = {"CT_IndvList": (["CL_IndvList_Name", "CL_IndvList_Valid", "CL_IndvList_IndvNo", "CL_IndvList_MakerId"],
                             (0, 3, 11, 29)),
             "CT_GrpList": (["CL_GrpList_Name", "CL_GrpList_Valid", "CL_GrpList_Id"], (0, 5, 62))}
    texts = {"CL_IndvList_Name": sj("TOKYO"), "CL_GrpList_Name": name, "CL_IndvList_IndvNo": b"2097152",
             "CL_IndvList_MakerId": b"300"}
    for category, (links, rows) in lists.items():
        c = CATEGORIES[category]
        body = b"".join(session(c, ids[n], i, texts.get(n, b"1")) for n in links for i in rows)
        # Then each pop-up command on a row, as the list's menu sends it.
        for n in popup:
            body += send(c, ids[links[0]], rows[1], ACTION | COMMAND, ids[n].to_bytes(2, "big"))
            body += send(c, ids[links[0]], rows[1], 0)
        put("LinkRequestsFuzz", category[3:].lower(), requests([], [], body))

    # The pop-up items' own states, judged on a row of the list.
    body = b""
    for n in popup:
        body += send(CATEGORIES["CT_PopupMenu"], ids[n], 0, 0)
        body += send(CATEGORIES["CT_PopupMenu"], ids[n], 0, CHOSEN, bytes([3 + 2]))
    put("LinkRequestsFuzz", "popup-menu", requests([], [], body))

    # Menu bar, toolbar and tree items: state, then execute.
    menus = [n for n in ids if n.startswith("CL_Menu_")] + ["CallSheet"]
    body = b"".join(send(NO_CATEGORY, ids[n], 0, 0) + send(NO_CATEGORY, ids[n], 0, ACTION | ENTER) for n in menus)
    put("LinkRequestsFuzz", "none-menus", requests([], [], body))


# ---- the tool's edits, as the tests and the README write them

EDITS = {
    # indCellEditTest: edits that name no cell, list links with and without their list, and outcomes
    "parse-refused": ["CL_DigCall_SelfName", "CL_Nonsense=1", "CT_Nonsense.CL_IndvList_Name[1]=A",
                      "CT_IndvList.CL_IndvList_Name[x]=A", "CT_IndvList.CL_IndvList_Name[30]=A",
                      "CT_IndvList.CL_IndvList_Name[1=A", "CL_DigCall_TxMyName+x", "CL_DigCall_TxMyName@on",
                      "CL_DigCall_SelfName=\u00e9\u20ac"],
    "list-targets": ["CL_GrpList_Name[62]", "CT_GrpList.CL_GrpList_Name[62]", "CL_GrpList_Name[63]"],
    "outcomes": ["CT_IndvList.CL_IndvList_MakerId[3]=100", "CT_IndvList.CL_IndvList_MakerId[3]=300",
                 "CT_IndvList.CL_IndvList_MakerId[3]=007", "CT_IndvList.CL_IndvList_MakerId[3]=abc",
                 "CL_DigCall_SelfName=ABCDEFGHIJKLMN", "CL_DigCall_SelfName=\u7121\u7dda",
                 "CL_DigCall_TxMyName=ON", "CL_DigCall_TxMyName=on", "CL_IndvList_MakerId[3]=100",
                 "CL_DigCall_TxMyName=MAYBE", "CL_DigCall_SelfId=5"],
    # CliSetTest: each set command's edits, in its order
    "set-maker-id": ["CT_IndvList.CL_IndvList_MakerId[3]=300"],
    "set-space": ["CL_DigCall_TxMyName+"],
    "set-choose-invalid": ["CT_IndvList.CL_IndvList_Valid[11]@0"],
    "set-in-order": ["CT_GrpList.CL_GrpList_Name[5]=\u7121\u7dda A", "CL_DigCall_SelfName=ABC",
                     "CL_DigCall_SelfName=XY"],
    "set-device-id": ["CL_DigCall_SelfId=5", "CL_DigCall_SelfId+"],
    "set-malformed": ["CL_DigCall_SelfName=Q", "CL_Nothing=1", "CL_DigCall_TxMyName",
                      "CT_IndvList.CL_IndvList_Name[30]=A", "CL_DigCall_TxMyName+x", "CL_DigCall_SelfName[a]=1",
                      "CT_Bad.CL_IndvList_Name[0]=A", "CT_IndvList.CL_IndvList_Valid[0]@x",
                      "CL_DigCall_SelfName=\U0001f600", "CL_DigCall_SelfName=A"],
    # FleetE2ETest: the memories' device IDs, then each radios file's header
    # (its targets) and its rows as the batch makes them edits
    "fleet-memories": ["CL_DigCall_SelfId_IndvId=%d" % n for n in (501, 1, 2, 3, 4, 11, 12)]
                      + ["CL_DigCall_SelfName=FLEET"],
    "fleet-rows": ["CL_DigCall_SelfName", "CL_DigCall_TxMyName", "CL_IndvList_MakerId[0]"]
                  + ["CL_DigCall_SelfName=\u8eca%d" % n for n in (1, 2, 3)]
                  + ["CL_DigCall_TxMyName=ON", "CL_DigCall_TxMyName=OFF", "CL_IndvList_MakerId[0]=3",
                     "CL_IndvList_MakerId[0]=300"],
    "fleet-resume": ["CL_DigCall_SelfName", "CL_IndvList_MakerId[0]"]
                    + ["CL_DigCall_SelfName=%s" % c for c in "ABCDE"]
                    + ["CL_IndvList_MakerId[0]=%s" % v for v in "1234x5"],
    # README: the set example and the fleet example's radios file
    "readme": ["CT_IndvList.CL_IndvList_MakerId[3]=300", "CL_DigCall_SelfName", "CL_DigCall_TxMyName",
               "CL_IndvList_Name[0]", "CL_DigCall_SelfName=CAR-1", "CL_DigCall_TxMyName=ON",
               "CL_IndvList_Name[0]=BASE", "CL_DigCall_SelfName=CAR-2"],
}


def edit_seeds():
    fresh("CellEditFuzz")
    put("CellEditFuzz", "edits", "\0".join(
        ["CL_DigCall_SelfName=ABC", "CT_IndvList.CL_IndvList_Name[3]=\u30c6\u30b9\u30c8",
         "CL_IndvList_MakerId[0]=300", "CL_DigCall_TxMyName=ON", "CL_DigCall_TxMyName+",
         "CT_GrpList.CL_GrpList_Name[62]-", "CL_DigCall_TxMyName@1"]).encode())
    for name, edits in EDITS.items():
        # The edit syntax is UTF-8, as typed on a command line.
        put("CellEditFuzz", name, "\0".join(edits).encode())


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "build")
    image_seeds(build)
    csv_seeds()
    clone_seeds()
    text_seeds()
    sheet_seeds()
    small_seeds()
    settings_seeds()
    link_seeds()
    edit_seeds()


if __name__ == "__main__":
    main()
