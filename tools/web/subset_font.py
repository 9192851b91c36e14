"""The HUD font for the browser: the game's font cut to the printable ASCII
characters, which are all that the game draws, with their outlines, hinting,
metrics and kerning as they are, so that FreeType draws every text as it
does from the whole font. A fifth of the page's download is the whole font.

    subset_font.py FONT OUT

The cut font is a modified version of the font, which its licence (SIL Open
Font License 1.1) allows under a name other than the font's reserved one.
"""

import sys

from fontTools import subset
from fontTools.ttLib import TTFont

PRINTABLE_ASCII = range(0x20, 0x7F)
FAMILY = "Clodmere HUD Sans"
POSTSCRIPT_NAME = "ClodmereHUDSans-Regular"
# The names that say which font this is; the copyright, version and licence
# entries stay as they are.
NAME_IDS = {1: FAMILY, 3: POSTSCRIPT_NAME, 4: FAMILY, 6: POSTSCRIPT_NAME}
KEPT_NAME_IDS = [0, 1, 2, 3, 4, 5, 6, 13, 14]


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    source, out = sys.argv[1:]
    options = subset.Options()
    # FreeType reads kerning from the legacy table only; the OpenType
    # layout tables are for shaping, which the game's text never does.
    options.legacy_kern = True
    options.layout_features = []
    options.drop_tables += ["GSUB", "GPOS", "GDEF", "FFTM"]
    options.name_IDs = KEPT_NAME_IDS
    options.glyph_names = False
    # The same cut every time, so that a build changes only with the font.
    font = TTFont(source, recalcTimestamp=False)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=PRINTABLE_ASCII)
    subsetter.subset(font)
    names = font["name"]
    for name_id, text in NAME_IDS.items():
        for record in [record for record in names.names if record.nameID == name_id]:
            names.setName(text, name_id, record.platformID, record.platEncID, record.langID)
    font.save(out)


if __name__ == "__main__":
    main()
