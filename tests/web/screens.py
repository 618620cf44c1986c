"""The screens the browser checks wait for, as rows of the LCD's character codes."""

TITLE_ROW = [32] * 6 + [233] + [ord(c) for c in 'Speed'] + [232] + [32] * 7


def title_shown(rows):
    return rows[1] == TITLE_ROW and all(r == [32] * 20 for r in (rows[0], rows[2], rows[3]))


def level_one(rows):
    return rows[1][:9] == [32, 32] + [ord(c) for c in 'LEVEL 1'] and \
        rows[2][:12] == [32, 32] + [ord(c) for c in 'GAME START']


def deal_shown(rows):
    return all(rows[2][c] in (232, 235) for c in range(15, 19)) and \
        all(chr(rows[3][c]) in 'A23456789TJQK' for c in range(15, 19))


def level_one_or_its_deal(rows):
    """LEVEL 1, or the deal after it for a read that missed the level screen's
    two seconds: from the first card dealt on, a card of the player's in the
    first slot."""
    return level_one(rows) or (rows[2][15] in (232, 235) and chr(rows[3][15]) in 'A23456789TJQK')
