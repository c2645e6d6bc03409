#!/usr/bin/env python3
"""Reads an .xls file with xlrd, a reader independent of our writer, and
prints what it found as JSON: every sheet with its size and its cells that
are not empty, and the warnings xlrd logged about the file's structure.

A cell is [row, column, value], both 1-based; the value of a text cell is a
string, of a number cell {"ctype": 2, "value": <repr>, "shown": <text>}
where "shown" is the number as its number format displays it, of any other
cell {"ctype": <xlrd cell type>, "value": <repr>}.
Exit status 3 when xlrd cannot be imported."""

import io
import json
import re
import sys

try:
    import xlrd
except ImportError:
    sys.stderr.write("xlrd is not installed for %s\n" % sys.executable)
    sys.exit(3)


def shown_number(value, fmt):
    """The number as a format of zeros with an optional point ("0", "000",
    "0.000"), optionally with a second section for negative numbers that
    writes its own minus sign ("0.000;-0.000"), displays it; other formats
    are reported, not guessed."""
    m = re.fullmatch(r"(0+)(?:\.(0+))?(?:;(-?)(0+)(?:\.(0+))?)?", fmt)
    if not m:
        return "<format %s>" % fmt
    if value < 0 and m.group(4):
        whole_zeros, decimal_zeros, sign = m.group(4), m.group(5), m.group(3)
        value = -value
    else:
        whole_zeros, decimal_zeros, sign = m.group(1), m.group(2), ""
    decimals = len(decimal_zeros or "")
    text = "%.*f" % (decimals, value)
    if text.startswith("-"):
        sign, text = "-", text[1:]
    whole, _, fraction = text.partition(".")
    whole = whole.rjust(len(whole_zeros), "0")
    return sign + whole + ("." + fraction if fraction else "")


def cell_json(book, cell):
    if cell.ctype == xlrd.XL_CELL_TEXT:
        return cell.value
    out = {"ctype": cell.ctype, "value": repr(cell.value)}
    if cell.ctype == xlrd.XL_CELL_NUMBER:
        fmt = book.format_map[book.xf_list[cell.xf_index].format_key].format_str
        out["shown"] = shown_number(cell.value, fmt)
    return out


def main(path):
    log = io.StringIO()
    # Rows unpadded: a cell in the last row and column must not make xlrd
    # build all 16 million cells of the sheet.
    book = xlrd.open_workbook(path, logfile=log, verbosity=0, ragged_rows=True, formatting_info=True)
    sheets = []
    for sheet in book.sheets():
        cells = [[r + 1, c + 1, cell_json(book, cell)]
                 for r in range(sheet.nrows)
                 for c, cell in enumerate(sheet.row(r))
                 if cell.ctype not in (xlrd.XL_CELL_EMPTY, xlrd.XL_CELL_BLANK)]
        widths = {c + 1: info.width for c, info in sheet.colinfo_map.items()}
        sheets.append({"name": sheet.name, "nrows": sheet.nrows, "ncols": sheet.ncols, "cells": cells,
                       "frozen_rows": sheet.horz_split_pos if sheet.panes_are_frozen else 0,
                       "widths": widths})
    json.dump({"biff": book.biff_version, "warnings": log.getvalue(), "sheets": sheets},
              sys.stdout, ensure_ascii=True)


if __name__ == "__main__":
    main(sys.argv[1])
