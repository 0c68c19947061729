#!/usr/bin/env python3
"""Writes the picture-glyph font's art (content/art/glyphs/*.svg): neon stroke glyphs for the
digits and the letters and signs the HUD draws with it. Each glyph is white (the host graphic's
colour tints it) with a soft halo, 32 x 44 SVG units (narrow signs 16 wide).
Run from the repository root: tools/make_glyphs.py"""
import os

# Strokes on a grid of x 0..4, y 0..6 (y down); each stroke is a polyline.
G = {
    '0': [[(1, 0), (3, 0), (4, 1), (4, 5), (3, 6), (1, 6), (0, 5), (0, 1), (1, 0)],
          [(2, 2.8), (2, 3.2)]],
    '1': [[(1, 1), (2.5, 0), (2.5, 6)], [(1, 6), (4, 6)]],
    '2': [[(0, 0), (4, 0), (4, 3), (0, 3), (0, 6), (4, 6)]],
    '3': [[(0, 0), (4, 0), (4, 6), (0, 6)], [(1, 3), (4, 3)]],
    '4': [[(0, 0), (0, 3.5), (4, 3.5)], [(3, 1.5), (3, 6)]],
    '5': [[(4, 0), (0, 0), (0, 3), (4, 3), (4, 6), (0, 6)]],
    '6': [[(4, 0), (0, 0), (0, 6), (4, 6), (4, 3), (0, 3)]],
    '7': [[(0, 0), (4, 0), (1.5, 6)]],
    '8': [[(0, 0), (4, 0), (4, 6), (0, 6), (0, 0)], [(0, 3), (4, 3)]],
    '9': [[(4, 3), (0, 3), (0, 0), (4, 0), (4, 6), (0, 6)]],
    'A': [[(0, 6), (0, 1.5), (1.5, 0), (2.5, 0), (4, 1.5), (4, 6)], [(0, 3.5), (4, 3.5)]],
    'C': [[(4, 0), (0, 0), (0, 6), (4, 6)]],
    'E': [[(4, 0), (0, 0), (0, 6), (4, 6)], [(0, 3), (3, 3)]],
    'F': [[(4, 0), (0, 0), (0, 6)], [(0, 3), (3, 3)]],
    'H': [[(0, 0), (0, 6)], [(4, 0), (4, 6)], [(0, 3), (4, 3)]],
    'I': [[(2, 0), (2, 6)], [(0.8, 0), (3.2, 0)], [(0.8, 6), (3.2, 6)]],
    'K': [[(0, 0), (0, 6)], [(4, 0), (0, 3.5)], [(1.3, 2.6), (4, 6)]],
    'L': [[(0, 0), (0, 6), (4, 6)]],
    'M': [[(0, 6), (0, 0), (2, 2.5), (4, 0), (4, 6)]],
    'O': [[(0, 0), (4, 0), (4, 6), (0, 6), (0, 0)]],
    'P': [[(0, 6), (0, 0), (4, 0), (4, 3), (0, 3)]],
    'S': [[(4, 0), (0, 0), (0, 3), (4, 3), (4, 6), (0, 6)]],
    'V': [[(0, 0), (2, 6), (4, 0)]],
    'X': [[(0, 0), (4, 6)], [(4, 0), (0, 6)]],
    'x': [[(0.5, 2.5), (3.5, 6)], [(3.5, 2.5), (0.5, 6)]],
    'plus': [[(2, 1.5), (2, 5.5)], [(0, 3.5), (4, 3.5)]],
    'minus': [[(0.5, 3.5), (3.5, 3.5)]],
    'slash': [[(3.5, 0), (0.5, 6)]],
    'percent': [[(4, 0), (0, 6)], [(0, 0), (1.2, 0), (1.2, 1.2), (0, 1.2), (0, 0)],
                [(2.8, 4.8), (4, 4.8), (4, 6), (2.8, 6), (2.8, 4.8)]],
}
NARROW = {
    'colon': [[(0, 1.8), (0, 2.2)], [(0, 4.6), (0, 5.0)]],
    'dot': [[(0, 5.6), (0, 6)]],
}

PAD, CELL = 6.0, 5.0  # SVG units: margin round the grid, grid step


def svg(name, strokes, width_cells):
    w = PAD * 2 + width_cells * CELL
    h = PAD * 2 + 6 * CELL
    paths = []
    for s in strokes:
        d = 'M' + ' L'.join(f'{PAD + x * CELL:.1f} {PAD + y * CELL:.1f}' for x, y in s)
        paths.append(d)
    d = ' '.join(paths)
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w:.0f}" height="{h:.0f}" '
            f'viewBox="0 0 {w:.0f} {h:.0f}">\n'
            f'  <!-- Picture glyph "{name}": a white neon stroke with a soft halo. -->\n'
            f'  <path d="{d}" fill="none" stroke="#ffffff" stroke-opacity="0.22" stroke-width="7" '
            f'stroke-linecap="round" stroke-linejoin="round"/>\n'
            f'  <path d="{d}" fill="none" stroke="#ffffff" stroke-width="3.2" '
            f'stroke-linecap="round" stroke-linejoin="round"/>\n'
            f'</svg>\n')


def main():
    out = os.path.join('content', 'art', 'glyphs')
    os.makedirs(out, exist_ok=True)
    for name, strokes in G.items():
        # Upper-case letters get a leading "u_" on disk so that "x" and "X" can live side by
        # side on case-insensitive file systems; the font keys on the character after it.
        file = ('u_' + name) if (len(name) == 1 and name.isupper()) else name
        open(os.path.join(out, file + '.svg'), 'w').write(svg(name, strokes, 4))
    for name, strokes in NARROW.items():
        open(os.path.join(out, name + '.svg'), 'w').write(svg(name, strokes, 0))


if __name__ == '__main__':
    main()
