#!/usr/bin/env python3
"""Draw Quillsong's bitmaps, window icon and hand cursor into resources/images/.

All artwork is built from shapes, gradients and system fonts, so running the
script again gives the same bytes:

    /usr/bin/python3 tools/make_assets.py

Needs Debian's Pillow (python3-pil) and the fonts-liberation2 and
fonts-dejavu-core packages.
"""

import math
import os
import struct
import sys

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont, ImageOps

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT_DIR = os.path.join(ROOT, "resources", "images")

# Everything is drawn this many times larger and scaled down, which gives
# smooth edges without relying on Pillow's (absent) antialiased primitives.
SS = 4

WHITE = (255, 255, 255)

FONT_DIRS = (
    "/usr/share/fonts/truetype/liberation2",
    "/usr/share/fonts/truetype/liberation",
    "/usr/share/fonts/truetype/dejavu",
)


def font_path(*names):
    for directory in FONT_DIRS:
        for name in names:
            path = os.path.join(directory, name)
            if os.path.exists(path):
                return path
    sys.exit("no usable font found; apt-get install fonts-liberation2 fonts-dejavu-core")


class Rand:
    """xorshift32: tiny, and its sequence never changes between Python releases."""

    def __init__(self, seed):
        self.state = (seed * 2654435761) & 0xFFFFFFFF or 1

    def next(self):
        x = self.state
        x ^= (x << 13) & 0xFFFFFFFF
        x ^= x >> 17
        x ^= (x << 5) & 0xFFFFFFFF
        self.state = x
        return x / 4294967296.0


def rgba(c):
    return tuple(c) if len(c) == 4 else (c[0], c[1], c[2], 255)


def mix(a, b, t):
    a, b = rgba(a), rgba(b)
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(4))


def shade(c, k):
    """k < 0 darkens towards black, k > 0 lightens towards white."""
    c = rgba(c)
    target = (0, 0, 0, c[3]) if k < 0 else (255, 255, 255, c[3])
    return mix(c, target, abs(k))


def ramp(stops, t):
    if t <= stops[0][0]:
        return rgba(stops[0][1])
    for (t0, c0), (t1, c1) in zip(stops, stops[1:]):
        if t <= t1:
            return mix(c0, c1, (t - t0) / (t1 - t0) if t1 > t0 else 1.0)
    return rgba(stops[-1][1])


class Canvas:
    """An RGBA picture drawn at SS times its size; coordinates are in final pixels."""

    def __init__(self, w, h, bg=(0, 0, 0, 0), ss=SS):
        self.w, self.h, self.ss = w, h, ss
        self.size = (w * ss, h * ss)
        self.img = Image.new("RGBA", self.size, rgba(bg))

    # ---- masks -------------------------------------------------------------
    def blank(self):
        return Image.new("L", self.size, 0)

    def _box(self, box):
        s = self.ss
        x0, y0, x1, y1 = box
        return (round(x0 * s), round(y0 * s), round(x1 * s) - 1, round(y1 * s) - 1)

    def rrect(self, box, r):
        m = self.blank()
        ImageDraw.Draw(m).rounded_rectangle(self._box(box), radius=round(r * self.ss), fill=255)
        return m

    def rect(self, box):
        m = self.blank()
        ImageDraw.Draw(m).rectangle(self._box(box), fill=255)
        return m

    def ellipse(self, box):
        m = self.blank()
        ImageDraw.Draw(m).ellipse(self._box(box), fill=255)
        return m

    def polygon(self, pts):
        m = self.blank()
        ImageDraw.Draw(m).polygon([(x * self.ss, y * self.ss) for x, y in pts], fill=255)
        return m

    def line(self, pts, width, round_caps=True):
        m = self.blank()
        d = ImageDraw.Draw(m)
        sp = [(x * self.ss, y * self.ss) for x, y in pts]
        w = max(1, round(width * self.ss))
        d.line(sp, fill=255, width=w, joint="curve")
        if round_caps:
            r = w / 2.0
            for x, y in (sp[0], sp[-1]):
                d.ellipse((x - r, y - r, x + r, y + r), fill=255)
        return m

    def arc(self, box, start, end, width):
        m = self.blank()
        ImageDraw.Draw(m).arc(self._box(box), start, end, fill=255, width=max(1, round(width * self.ss)))
        return m

    def text(self, xy, s, font_file, size, anchor="la"):
        m = self.blank()
        font = ImageFont.truetype(font_file, round(size * self.ss))
        ImageDraw.Draw(m).text((xy[0] * self.ss, xy[1] * self.ss), s, font=font, fill=255, anchor=anchor)
        return m

    def soften(self, mask, corner):
        """Round every convex corner of a hard mask by about `corner` pixels."""
        blurred = mask.filter(ImageFilter.GaussianBlur(corner * self.ss))
        return blurred.point(lambda v: max(0, min(255, (v - 128) * 6 + 128)))

    def inset(self, mask, px):
        # Padded first: the filter would otherwise treat the picture's own
        # border as more shape and leave no outline where a shape touches it.
        n = round(px * self.ss)
        padded = ImageOps.expand(mask, border=n + 1, fill=0)
        eroded = padded.filter(ImageFilter.MinFilter(2 * n + 1))
        return eroded.crop((n + 1, n + 1, n + 1 + mask.width, n + 1 + mask.height))

    def ring(self, mask, px=1.0):
        return ImageChops.subtract(mask, self.inset(mask, px))

    def shift(self, mask, dx, dy):
        return ImageChops.offset(mask, round(dx * self.ss), round(dy * self.ss))

    def blur(self, mask, px):
        return mask.filter(ImageFilter.GaussianBlur(px * self.ss))

    # ---- fills -------------------------------------------------------------
    def vgrad(self, y0, y1, stops):
        W, H = self.size
        col = Image.new("RGBA", (1, H))
        col.putdata([ramp(stops, ((r + 0.5) / self.ss - y0) / float(y1 - y0)) for r in range(H)])
        return col.resize((W, H), Image.NEAREST)

    def hgrad(self, x0, x1, stops):
        W, H = self.size
        row = Image.new("RGBA", (W, 1))
        row.putdata([ramp(stops, ((c + 0.5) / self.ss - x0) / float(x1 - x0)) for c in range(W)])
        return row.resize((W, H), Image.NEAREST)

    def radial(self, cx, cy, rx, ry, stops, box=None):
        """Elliptic gradient, evaluated only inside `box` (final-pixel units)."""
        W, H = self.size
        s = self.ss
        if box is None:
            box = (cx - rx, cy - ry, cx + rx, cy + ry)
        bx0 = max(0, int(box[0] * s))
        by0 = max(0, int(box[1] * s))
        bx1 = min(W, int(math.ceil(box[2] * s)))
        by1 = min(H, int(math.ceil(box[3] * s)))
        out = Image.new("RGBA", self.size, (0, 0, 0, 0))
        if bx1 <= bx0 or by1 <= by0:
            return out
        patch = Image.new("RGBA", (bx1 - bx0, by1 - by0))
        data = []
        for py in range(by0, by1):
            dy = ((py + 0.5) / s - cy) / ry
            for px in range(bx0, bx1):
                dx = ((px + 0.5) / s - cx) / rx
                data.append(ramp(stops, math.sqrt(dx * dx + dy * dy)))
        patch.putdata(data)
        out.paste(patch, (bx0, by0))
        return out

    def paint(self, src, mask, opacity=1.0):
        if isinstance(src, tuple):
            layer = Image.new("RGBA", self.size, rgba(src))
        else:
            layer = src.copy()
        alpha = ImageChops.multiply(layer.getchannel("A"), mask)
        if opacity < 1.0:
            alpha = alpha.point(lambda v: int(v * opacity + 0.5))
        layer.putalpha(alpha)
        self.img = Image.alpha_composite(self.img, layer)

    def shadow(self, mask, dx, dy, blur, colour=(0, 0, 0), opacity=0.35):
        m = self.blur(self.shift(mask, dx, dy), blur) if blur else self.shift(mask, dx, dy)
        self.paint(rgba(colour), m, opacity)

    # ---- output ------------------------------------------------------------
    def rgba_image(self):
        return self.img.resize((self.w, self.h), Image.BOX)

    def on(self, bg=WHITE):
        base = Image.new("RGBA", (self.w, self.h), rgba(bg))
        return Image.alpha_composite(base, self.rgba_image()).convert("RGB")


def union(*masks):
    out = masks[0]
    for m in masks[1:]:
        out = ImageChops.lighter(out, m)
    return out


def intersect(a, b):
    return ImageChops.multiply(a, b)


def minus(a, b):
    return ImageChops.subtract(a, b)


def save_bmp(img, name):
    img.convert("RGB").save(os.path.join(OUT_DIR, name), format="BMP")


# ---------------------------------------------------------------------------
# Window frame: one sheet of brushed metal, cut into the title bar, the two
# side strips and the bottom bar so the grain lines up around the window.
# ---------------------------------------------------------------------------

FRAME_W = 652
TITLE_H = 24
EDGE_H = 269
BOTTOM_H = 24
EDGE_W = 5


def brushed_metal(w, h, seed=1977):
    rnd = Rand(seed)

    def streaks(cols, amp):
        im = Image.new("L", (cols, h))
        im.putdata([int(128 + amp * (rnd.next() * 2 - 1)) for _ in range(cols * h)])
        return list(im.resize((w, h), Image.BICUBIC).getdata())

    # Long faint streaks, shorter sharper ones and a fine grain; stretched
    # sideways only, so every row keeps its own grain like real brushed steel.
    long_ = streaks(max(4, w // 60), 7)
    mid = streaks(max(8, w // 14), 6)
    fine = streaks(w, 4)
    data = []
    for y in range(h):
        base = 204 + 6 * math.cos(math.pi * y / max(1, h - 1)) * 0.5
        for x in range(w):
            i = y * w + x
            v = base + (long_[i] - 128) + (mid[i] - 128) + (fine[i] - 128)
            v = max(0, min(255, int(round(v))))
            data.append((v, v, min(255, v + 2)))
    img = Image.new("RGB", (w, h))
    img.putdata(data)
    return img


def frame_metal():
    return brushed_metal(FRAME_W, TITLE_H + EDGE_H + BOTTOM_H)


OUTLINE = (112, 112, 114)
EDGE_SHINE = 34  # how much lighter the column just inside the outline is


def put_column(img, x, y0, y1, fn):
    px = img.load()
    for y in range(y0, y1):
        px[x, y] = fn(px[x, y])


def lighter(k):
    return lambda c: tuple(min(255, v + k) for v in c)


def darker(k):
    return lambda c: tuple(max(0, v - k) for v in c)


def gloss_orb(cv, cx, cy, r, base, glow, rim):
    disc = cv.ellipse((cx - r, cy - r, cx + r, cy + r))
    # Seated in the metal: a faint lit rim below, a faint groove above.
    cv.paint((255, 255, 255), cv.shift(disc, 0, 0.8), 0.55)
    cv.paint((60, 60, 60), cv.shift(disc, 0, -0.5), 0.25)
    body = cv.radial(cx, cy + 0.62 * r, 1.55 * r, 1.35 * r,
                     [(0.0, glow), (0.55, base), (1.0, shade(base, -0.35))],
                     box=(cx - r, cy - r, cx + r, cy + r))
    cv.paint(body, disc)
    cv.paint(rim, cv.ring(disc, 0.9), 0.85)
    hl = cv.ellipse((cx - 0.62 * r, cy - 0.88 * r, cx + 0.62 * r, cy - 0.02 * r))
    cv.paint(cv.vgrad(cy - 0.88 * r, cy - 0.02 * r,
                      [(0, (255, 255, 255, 235)), (1, (255, 255, 255, 30))]), hl)


def gloss_pill(cv, box, stops, rim, shine=1.0, radius=None):
    x0, y0, x1, y1 = box
    h = y1 - y0
    r = h / 2.0 if radius is None else radius
    pill = cv.rrect(box, r)
    cv.paint(cv.vgrad(y0, y1, stops), pill)
    # Inner glow at the bottom, the Aqua "lit from below" look.
    glow = cv.rrect((x0 + r * 0.6, y0 + h * 0.55, x1 - r * 0.6, y1 - 1.2), r * 0.6)
    cv.paint(cv.vgrad(y0 + h * 0.55, y1, [(0, (255, 255, 255, 0)), (1, (255, 255, 255, 110))]),
             cv.blur(glow, 1.2))
    hl = cv.rrect((x0 + r * 0.45, y0 + 1.2, x1 - r * 0.45, y0 + h * 0.5), r * 0.75)
    cv.paint(cv.vgrad(y0 + 1.2, y0 + h * 0.5,
                      [(0, (255, 255, 255, int(235 * shine))), (1, (255, 255, 255, int(60 * shine)))]), hl)
    cv.paint(rim, cv.ring(pill, 1.0))
    return pill


def make_title_bar(metal):
    img = metal.crop((0, 0, FRAME_W, TITLE_H))
    # Rows 0-3 fall outside the window; row 4 is its top edge.
    top = 4
    px = img.load()
    for x in range(FRAME_W):
        px[x, top] = OUTLINE
        px[x, top + 1] = lighter(EDGE_SHINE)(px[x, top + 1])
    put_column(img, 0, top, TITLE_H, lambda c: OUTLINE)
    put_column(img, FRAME_W - 1, top, TITLE_H, lambda c: OUTLINE)
    put_column(img, 1, top + 1, TITLE_H, lighter(EDGE_SHINE))
    put_column(img, FRAME_W - 2, top + 1, TITLE_H, lighter(EDGE_SHINE // 2))

    cv = Canvas(FRAME_W, TITLE_H)
    cy = 12.5
    r = 6.5
    gloss_orb(cv, 15.5, cy, r, (214, 40, 30), (255, 160, 130), (120, 20, 12))
    gloss_orb(cv, 37.5, cy, r, (226, 150, 10), (255, 226, 120), (130, 82, 0))
    gloss_orb(cv, 57.5, cy, r, (60, 168, 36), (180, 246, 130), (30, 96, 14))

    capsule = (624.0, 7.0, 647.0, 18.0)
    cap = cv.rrect(capsule, 5.5)
    cv.paint((255, 255, 255), cv.shift(cap, 0, 0.8), 0.55)
    gloss_pill(cv, capsule,
               [(0, (236, 236, 238)), (0.5, (204, 204, 208)), (0.55, (190, 190, 196)), (1, (246, 246, 248))],
               (118, 118, 124))
    out = Image.alpha_composite(img.convert("RGBA"), cv.rgba_image()).convert("RGB")
    save_bmp(out, "title_bar.bmp")


def make_edges(metal):
    strip = metal.crop((0, TITLE_H, EDGE_W, TITLE_H + EDGE_H))
    put_column(strip, 0, 0, EDGE_H, lambda c: OUTLINE)
    put_column(strip, 1, 0, EDGE_H, lighter(EDGE_SHINE))
    # A touch darker on the inner side so the strip reads against white content.
    put_column(strip, EDGE_W - 1, 0, EDGE_H, darker(14))
    save_bmp(strip, "edge_left.bmp")
    save_bmp(strip.transpose(Image.FLIP_LEFT_RIGHT), "edge_right.bmp")


def make_bottom_bar(metal):
    y0 = TITLE_H + EDGE_H
    base = metal.crop((0, y0, FRAME_W, y0 + BOTTOM_H))
    put_column(base, 1, 0, BOTTOM_H, lighter(EDGE_SHINE))
    put_column(base, FRAME_W - 2, 0, BOTTOM_H, lighter(EDGE_SHINE // 2))
    px = base.load()
    for x in range(EDGE_W, FRAME_W - EDGE_W):
        px[x, 0] = darker(14)(px[x, 0])

    cv = Canvas(FRAME_W, BOTTOM_H)
    # Only the lower corners are rounded: the rectangle starts above the bitmap.
    shape = cv.rrect((0, -12, FRAME_W, BOTTOM_H), 9)
    metal_layer = base.convert("RGBA").resize(cv.size, Image.NEAREST)
    cv.paint(metal_layer, shape)
    # No outline along the top: the bar continues the window body there.
    cv.paint(OUTLINE, minus(cv.ring(shape, 1.0), cv.rect((1, 0, FRAME_W - 1, 1))))
    save_bmp(cv.on(WHITE), "bottom_bar.bmp")


def make_divider():
    profile = [118, 150, 186, 204, 214, 206, 190, 150, 118]
    img = Image.new("RGB", (9, 348))
    px = img.load()
    for y in range(348):
        # A slight vertical falloff keeps the long bar from looking flat.
        k = int(round(4 * math.cos(math.pi * (y / 347.0 - 0.5))))
        for x, v in enumerate(profile):
            g = max(0, min(255, v + k))
            px[x, y] = (g, g, min(255, g + 2))
    save_bmp(img, "divider.bmp")


# ---------------------------------------------------------------------------
# Push button faces
# ---------------------------------------------------------------------------

def make_buttons():
    box = (0.0, 0.0, 75.0, 23.0)
    off = Canvas(75, 23)
    gloss_pill(off, box,
               [(0, (252, 252, 252)), (0.48, (234, 234, 236)), (0.52, (218, 218, 222)), (1, (250, 250, 252))],
               (138, 138, 144), radius=11.0)
    save_bmp(off.on(WHITE), "button_off.bmp")

    on = Canvas(75, 23)
    gloss_pill(on, box,
               [(0, (214, 234, 252)), (0.48, (150, 198, 244)), (0.52, (112, 170, 236)), (1, (196, 230, 255))],
               (62, 108, 180), radius=11.0)
    save_bmp(on.on(WHITE), "button_on.bmp")


# ---------------------------------------------------------------------------
# Clip art
# ---------------------------------------------------------------------------

ORANGE = {
    "back": [(0, (250, 170, 56)), (1, (222, 120, 20))],
    "front": [(0, (255, 214, 110)), (0.45, (255, 180, 64)), (1, (238, 136, 24))],
    "line": (156, 80, 8),
}
BLUE = {
    "back": [(0, (110, 168, 232)), (1, (44, 104, 190))],
    "front": [(0, (176, 216, 252)), (0.45, (112, 172, 240)), (1, (56, 124, 214))],
    "line": (26, 66, 138),
}


def draw_folder(cv, colours, paper=True):
    """A folder filling the canvas; returns the front panel's box."""
    W, H = cv.w, cv.h
    sx, sy = W / 142.0, H / 127.0

    def P(x, y):
        return (x * sx, y * sy)

    def B(x0, y0, x1, y1):
        return (x0 * sx, y0 * sy, x1 * sx, y1 * sy)

    floor = cv.ellipse(B(14, 108, 132, 124))
    cv.paint((0, 0, 0), cv.blur(floor, 3 * sx), 0.28)

    back = union(cv.rrect(B(8, 18, 132, 110), 7 * sx),
                 cv.rrect(B(8, 8, 54, 30), 6 * sx),
                 cv.polygon([P(44, 8), P(52, 8), P(66, 20), P(44, 20)]))
    back = cv.soften(back, 1.2)
    cv.paint(cv.vgrad(8 * sy, 110 * sy, colours["back"]), back)
    # The tab's inner shadow where the papers go in.
    cv.paint((0, 0, 0), intersect(back, cv.blur(cv.rect(B(12, 22, 128, 26)), 2 * sx)), 0.18)
    cv.paint(colours["line"], cv.ring(back, 1.0), 0.9)

    if paper:
        rear = cv.polygon([P(24, 30), P(120, 24), P(124, 86), P(28, 90)])
        cv.paint((232, 232, 228), rear)
        cv.paint((150, 150, 150), cv.ring(rear, 0.8), 0.8)
        sheet = cv.rect(B(16, 27, 122, 92))
        cv.paint((255, 255, 255), sheet)
        for i in range(5):
            y = 36 + i * 7
            cv.paint((160, 190, 225), cv.rect(B(24, y, 112, y + 1)), 0.9)
        cv.paint((140, 140, 140), cv.ring(sheet, 0.8), 0.9)

    front = cv.polygon([P(10, 42), P(134, 42), P(128, 114), P(14, 114)])
    front = cv.soften(front, 2.2 * sx)
    cv.shadow(front, 0, -2.0 * sy, 1.6 * sx, opacity=0.3)
    cv.paint(cv.vgrad(42 * sy, 114 * sy, colours["front"]), front)
    sheen = intersect(front, cv.rect(B(0, 42, 142, 60)))
    cv.paint(cv.vgrad(42 * sy, 60 * sy, [(0, (255, 255, 255, 150)), (1, (255, 255, 255, 0))]), sheen)
    cv.paint((255, 255, 255), intersect(front, cv.shift(cv.ring(front, 1.0), 0, 1.0)), 0.45)
    cv.paint(colours["line"], cv.ring(front, 1.0))
    return B(10, 42, 134, 114)


def make_folder():
    cv = Canvas(142, 127)
    draw_folder(cv, ORANGE)
    save_bmp(cv.on(WHITE), "folder.bmp")


def make_wait_folder():
    cv = Canvas(129, 117)
    fx0, fy0, fx1, fy1 = draw_folder(cv, BLUE, paper=True)
    cx = (fx0 + fx1) / 2.0 - 4
    cy = (fy0 + fy1) / 2.0 + 1
    grey_fill = [(0, (238, 238, 240)), (0.5, (196, 196, 200)), (1, (140, 140, 146))]
    grey_line = (70, 70, 76)

    magnet = cv.rrect((cx - 20, cy - 8, cx - 9, cy + 8), 1.5)
    cone = cv.soften(cv.polygon([(cx - 10, cy - 8), (cx + 4, cy - 20), (cx + 4, cy + 20), (cx - 10, cy + 8)]), 0.8)
    body = union(magnet, cone)
    cv.shadow(body, 1.5, 1.5, 1.2, opacity=0.35)
    cv.paint(cv.vgrad(cy - 20, cy + 20, grey_fill), cone)
    cv.paint(cv.vgrad(cy - 8, cy + 8, grey_fill), magnet)
    cv.paint(grey_line, cv.ring(cone, 1.0))
    cv.paint(grey_line, cv.ring(magnet, 1.0))
    for i, rr in enumerate((7, 13, 19)):
        wave = cv.arc((cx + 4 - rr + 4, cy - rr, cx + 4 + rr + 4, cy + rr), -48, 48, 2.4)
        cv.shadow(wave, 1, 1, 0.8, opacity=0.3)
        cv.paint((236, 236, 240), wave)
        cv.paint(grey_line, cv.ring(wave, 0.7), 0.9)
    save_bmp(cv.on(WHITE), "wait_folder.bmp")


def draw_pen(cv, tip, tail, thick):
    tx, ty = tip
    ux, uy = tail[0] - tx, tail[1] - ty
    length = math.hypot(ux, uy)
    ux, uy = ux / length, uy / length
    nx, ny = -uy, ux

    def at(u, v):
        return (tx + ux * u + nx * v, ty + uy * u + ny * v)

    def section(u0, u1, w0, w1):
        return cv.polygon([at(u0, -w0), at(u1, -w1), at(u1, w1), at(u0, w0)])

    half = thick / 2.0
    nib_len = thick * 1.6
    grip_end = nib_len + thick * 1.2
    whole = union(section(0, nib_len, 0.6, half * 0.75), section(nib_len, length - half, half, half),
                  cv.ellipse((at(length - half, 0)[0] - half, at(length - half, 0)[1] - half,
                              at(length - half, 0)[0] + half, at(length - half, 0)[1] + half)))
    cv.shadow(whole, 3, 3, 1.8, opacity=0.3)

    def cylinder(mask, dark, light):
        # Cheap round shading: narrow strips along the axis, lit on one side.
        strips = 10
        for i in range(strips):
            v0 = -half + thick * i / strips
            v1 = v0 + thick / strips + 0.05
            t = (i + 0.5) / strips
            lit = max(0.0, 1.0 - abs(t - 0.32) * 2.6)
            band = cv.polygon([at(-1, v0), at(length + 1, v0), at(length + 1, v1), at(-1, v1)])
            cv.paint(mix(dark, light, lit), intersect(mask, band))

    nib = section(0, nib_len, 0.6, half * 0.75)
    cylinder(nib, (150, 120, 40), (250, 230, 150))
    grip = section(nib_len, grip_end, half, half)
    cylinder(grip, (20, 20, 28), (120, 120, 136))
    body = intersect(whole, cv.polygon([at(grip_end, -half - 1), at(length + 1, -half - 1),
                                        at(length + 1, half + 1), at(grip_end, half + 1)]))
    cylinder(body, (16, 40, 110), (120, 160, 240))
    band = section(grip_end, grip_end + thick * 0.45, half, half)
    cylinder(band, (140, 140, 146), (250, 250, 252))
    clip = section(length - thick * 3.4, length - thick * 0.6, half * 0.22, half * 0.22)
    clip = cv.shift(clip, -nx * half * 0.9, -ny * half * 0.9)
    cv.paint((200, 200, 206), clip)
    cv.paint((100, 100, 110), cv.ring(clip, 0.6))
    cv.paint((30, 30, 40), cv.ring(whole, 0.8), 0.9)


def make_text_sheet():
    cv = Canvas(141, 140)
    x0, y0, x1, y1 = 18.0, 6.0, 108.0, 130.0
    fold = 16.0
    page = cv.polygon([(x0, y0), (x1 - fold, y0), (x1, y0 + fold), (x1, y1), (x0, y1)])
    cv.shadow(page, 3, 3, 2.5, opacity=0.35)
    cv.paint((255, 255, 255), page)
    rnd = Rand(41)
    heading = 62.0
    cv.paint((70, 70, 80), cv.rrect((x0 + 10, y0 + 12, x0 + heading, y0 + 15.5), 1))
    y = y0 + 24
    line_no = 0
    while y < y1 - 10:
        right = x1 - 10 - (0 if line_no % 5 != 4 else 30 + rnd.next() * 20)
        if y < y0 + fold + 4:
            right = min(right, x1 - fold - 6)
        x = x0 + 10
        while x < right - 4:
            word = 4 + rnd.next() * 11
            cv.paint((150, 150, 160), cv.rect((x, y, min(x + word, right), y + 2)))
            x += word + 2.5
        y += 6.5
        line_no += 1
    cv.paint((120, 120, 128), cv.ring(page, 0.9))
    corner = cv.polygon([(x1 - fold, y0), (x1 - fold, y0 + fold), (x1, y0 + fold)])
    cv.shadow(corner, -1, 1, 1.2, opacity=0.3)
    cv.paint(cv.radial(x1 - fold, y0 + fold, fold * 1.2, fold * 1.2,
                       [(0, (250, 250, 250)), (1, (200, 200, 206))]), corner)
    cv.paint((120, 120, 128), cv.ring(corner, 0.9))
    draw_pen(cv, (60, 110), (134, 34), 9.0)
    save_bmp(cv.on(WHITE), "text_sheet.bmp")


def make_hard_disk():
    cv = Canvas(43, 38)
    top = cv.polygon([(2, 24), (9, 17), (41, 17), (34, 24)])
    front = cv.rect((2, 24, 34, 34))
    side = cv.polygon([(34, 24), (41, 17), (41, 27), (34, 34)])
    body = union(top, front, side)
    cv.shadow(body, 1, 1.5, 1.2, opacity=0.35)
    cv.paint(cv.vgrad(17, 24, [(0, (236, 236, 240)), (1, (206, 206, 212))]), top)
    cv.paint(cv.vgrad(24, 34, [(0, (180, 180, 188)), (1, (130, 130, 138))]), front)
    cv.paint(cv.vgrad(17, 34, [(0, (170, 170, 178)), (1, (110, 110, 118))]), side)
    cv.paint((255, 255, 255), cv.rect((2, 24, 34, 25)), 0.6)
    cv.paint((90, 90, 96), cv.rect((5, 30, 24, 31)), 0.8)
    led = cv.ellipse((28, 28.5, 31, 31.5))
    cv.paint((60, 210, 60), led)
    cv.paint((200, 255, 200), cv.ellipse((28.7, 29, 30, 30.2)))
    cv.paint((60, 60, 66), cv.ring(body, 0.8))
    cv.paint((60, 60, 66), cv.line([(34, 24), (2, 24)], 0.5, False), 0.5)
    cv.paint((60, 60, 66), cv.line([(34, 24), (34, 34)], 0.5, False), 0.6)
    cv.paint((60, 60, 66), cv.line([(34, 24), (41, 17)], 0.5, False), 0.6)

    q = cv.text((21.5, 17.5), "?", font_path("LiberationSans-Bold.ttf", "DejaVuSans-Bold.ttf"), 20, anchor="ms")
    halo = q.filter(ImageFilter.MaxFilter(2 * round(1.2 * SS) + 1))
    cv.shadow(halo, 0.8, 0.8, 0.8, opacity=0.35)
    cv.paint((255, 255, 255), halo)
    cv.paint(cv.vgrad(2, 18, [(0, (50, 100, 210)), (1, (10, 40, 130))]), q)
    save_bmp(cv.on(WHITE), "hard_disk.bmp")


def make_panel_sheet():
    cv = Canvas(206, 203)
    sheet = cv.rect((0, 0, 199, 196))
    cv.paint((0, 0, 0), cv.blur(cv.shift(cv.rect((1, 1, 199, 196)), 3, 3), 2.2), 0.4)
    cv.paint((255, 255, 255), sheet)
    cv.paint((196, 196, 200), cv.ring(sheet, 1.0))
    save_bmp(cv.on(WHITE), "panel_sheet.bmp")


def make_wall_socket():
    cv = Canvas(100, 141)
    plate_box = (10.0, 4.0, 90.0, 134.0)
    plate = cv.rrect(plate_box, 8)
    cv.shadow(plate, 3, 4, 3, opacity=0.35)
    cv.paint(cv.vgrad(4, 134, [(0, (252, 250, 244)), (1, (222, 218, 206))]), plate)
    # Bevel: lit along the top-left, shaded along the bottom-right.
    inner = cv.inset(plate, 3)
    bevel = minus(plate, inner)
    cv.paint((255, 255, 255), intersect(bevel, minus(plate, cv.shift(plate, 2, 2))), 0.9)
    cv.paint((150, 144, 130), intersect(bevel, minus(plate, cv.shift(plate, -2, -2))), 0.6)
    cv.paint((130, 126, 116), cv.ring(plate, 0.9))

    cx = 50.0
    for cy in (38.0, 100.0):
        # The usual duplex face: a circle clipped top and bottom.
        face = intersect(cv.ellipse((cx - 22, cy - 27, cx + 22, cy + 27)),
                         cv.rect((cx - 23, cy - 19, cx + 23, cy + 19)))
        cv.paint((255, 255, 255), cv.shift(face, 0.8, 1.2), 0.9)
        cv.paint((0, 0, 0), cv.shift(face, -0.6, -0.8), 0.15)
        cv.paint(cv.radial(cx - 6, cy - 8, 34, 34, [(0, (250, 248, 242)), (1, (214, 210, 198))]), face)
        cv.paint((150, 144, 132), cv.ring(face, 0.8))
        for sx, top_y in ((cx - 9, cy - 12), (cx + 9, cy - 11)):
            slot = cv.rrect((sx - 1.6, top_y, sx + 1.6, cy + 1), 0.8)
            cv.paint((255, 255, 255), cv.shift(slot, 0.5, 0.8), 0.8)
            cv.paint(cv.vgrad(top_y, cy + 1, [(0, (20, 20, 22)), (1, (60, 58, 54))]), slot)
        ground = union(cv.ellipse((cx - 3.4, cy + 5, cx + 3.4, cy + 11.8)),
                       cv.rect((cx - 3.4, cy + 8.4, cx + 3.4, cy + 12.5)))
        cv.paint((255, 255, 255), cv.shift(ground, 0.5, 0.8), 0.8)
        cv.paint((30, 30, 32), ground)

    screw = cv.ellipse((cx - 4.5, 64.5, cx + 4.5, 73.5))
    cv.shadow(screw, 0.8, 1, 0.8, opacity=0.4)
    cv.paint(cv.radial(cx - 1.5, 67.5, 7, 7, [(0, (250, 250, 250)), (0.6, (180, 180, 186)), (1, (110, 110, 116))]),
             screw)
    cv.paint((80, 80, 86), cv.ring(screw, 0.7))
    cv.paint((70, 70, 76), cv.line([(cx - 3, 69), (cx + 3, 69)], 1.1, False))
    save_bmp(cv.on(WHITE), "wall_socket.bmp")


# ---------------------------------------------------------------------------
# Drive control emblem (GIF, transparent background)
# ---------------------------------------------------------------------------

def make_drive_control():
    W, H = 40, 70
    cv = Canvas(W, H)
    frame_box = (1.0, 1.0, 27.0, 69.0)
    outer = cv.rrect(frame_box, 5)
    inner = cv.inset(outer, 2.2)
    cv.paint((250, 250, 250), inner)
    # A crescent sweeping up from the lower left corner.
    swoosh = minus(cv.ellipse((3, 10, 87, 134)), cv.ellipse((8, 19, 92, 143)))
    cv.paint(cv.vgrad(14, 64, [(0, (222, 222, 226)), (1, (188, 188, 196))]), intersect(swoosh, inner))
    cv.paint((200, 200, 206), cv.ring(outer, 2.2))
    cv.paint((128, 128, 134), cv.ring(outer, 1.0))

    small = cv.rgba_image()
    # The caption is set at its real size so FreeType's hinting keeps the
    # tiny letters crisp; "kwDrive" then reads bottom to top along the edge.
    font = ImageFont.truetype(font_path("LiberationSans-Regular.ttf", "DejaVuSans.ttf"), 10)
    word = Image.new("L", (H, 12), 0)
    ImageDraw.Draw(word).text((H / 2, 6), "kwDrive", font=font, fill=255, anchor="mm")
    word = word.rotate(90, expand=True)
    ink = Image.new("RGBA", (W, H), (36, 36, 44, 0))
    ink_alpha = Image.new("L", (W, H), 0)
    ink_alpha.paste(word, (W - word.width, 0))
    ink.putalpha(ink_alpha)
    small = Image.alpha_composite(small, ink)
    # GIF has on/off transparency only: blend half-covered edge pixels onto
    # white (the surface it is shown on) and drop the faint rest.
    opaque = Image.alpha_composite(Image.new("RGBA", (W, H), rgba(WHITE)), small).convert("RGB")
    alpha = small.getchannel("A")
    keep = alpha.point(lambda v: 255 if v >= 80 else 0)
    pal_img = opaque.quantize(colors=255, method=Image.MEDIANCUT, dither=Image.NONE)
    palette = pal_img.getpalette()[:255 * 3]
    palette += [0, 0, 0] * (255 - len(palette) // 3)
    # Index 0 is the one transparent colour; the drawing uses 1..255.
    full_palette = [255, 255, 255] + palette
    out = Image.new("P", (W, H), 0)
    src, k, dst = pal_img.load(), keep.load(), out.load()
    for y in range(H):
        for x in range(W):
            if k[x, y]:
                dst[x, y] = src[x, y] + 1
    out.putpalette(full_palette)
    out.save(os.path.join(OUT_DIR, "drive_control.gif"), format="GIF", transparency=0, background=0,
             optimize=False)


# ---------------------------------------------------------------------------
# Window icon and cursor, written by hand: Pillow cannot write palette ICO
# entries or CUR files.
# ---------------------------------------------------------------------------

def draw_player_icon():
    cv = Canvas(32, 32, ss=8)
    body_box = (6.0, 0.5, 26.0, 31.5)
    body = cv.rrect(body_box, 4)
    cv.paint(cv.hgrad(6, 26, [(0, (206, 208, 214)), (0.25, (252, 252, 253)), (0.7, (240, 241, 244)),
                              (1, (180, 182, 190))]), body)
    cv.paint((96, 98, 108), cv.ring(body, 1.0))
    screen = cv.rrect((8.5, 3.0, 23.5, 14.0), 1)
    cv.paint((70, 72, 82), screen)
    lcd = cv.inset(screen, 0.7)
    cv.paint(cv.vgrad(3, 14, [(0, (214, 236, 255)), (1, (120, 176, 236))]), lcd)
    note = union(cv.ellipse((11.8, 9.6, 15.2, 12.4)),
                 cv.rect((14.0, 4.8, 15.2, 11.2)),
                 cv.polygon([(14.0, 4.8), (18.6, 6.4), (18.6, 8.4), (14.0, 6.8)]),
                 cv.ellipse((16.2, 8.6, 19.6, 11.4)),
                 cv.rect((18.4, 6.0, 19.6, 10.2)))
    cv.paint((12, 24, 70), intersect(note, lcd))
    wheel = cv.ellipse((9.5, 16.0, 22.5, 29.0))
    cv.paint(cv.radial(16, 21, 8, 8, [(0, (250, 250, 252)), (1, (200, 202, 210))]), wheel)
    cv.paint((120, 122, 132), cv.ring(wheel, 0.9))
    hub = cv.ellipse((13.6, 20.1, 18.4, 24.9))
    cv.paint((255, 255, 255), hub)
    cv.paint((130, 132, 142), cv.ring(hub, 0.8))
    return cv.rgba_image()


def write_icon_file(path, kind, entries):
    """entries: list of (width, height, field_a, field_b, bitmap_bytes).

    For icons field_a/field_b are colour planes and bit count; for cursors
    they hold the hot spot.
    """
    out = bytearray(struct.pack("<HHH", 0, kind, len(entries)))
    offset = 6 + 16 * len(entries)
    blobs = []
    for w, h, colours, a, b, blob in entries:
        out += struct.pack("<BBBBHHII", w & 0xFF, h & 0xFF, colours & 0xFF, 0, a, b, len(blob), offset)
        offset += len(blob)
        blobs.append(blob)
    for blob in blobs:
        out += blob
    with open(path, "wb") as f:
        f.write(bytes(out))


def dib_entry(indices, palette, mask, w, h, bpp):
    """BITMAPINFOHEADER (height doubled), palette, XOR pixels, AND mask, bottom-up."""
    n_colours = 1 << bpp
    pal = bytearray()
    for i in range(n_colours):
        r, g, b = palette[i] if i < len(palette) else (0, 0, 0)
        pal += bytes((b, g, r, 0))
    xor_stride = ((w * bpp + 31) // 32) * 4
    and_stride = ((w + 31) // 32) * 4
    xor = bytearray()
    andm = bytearray()
    for y in range(h - 1, -1, -1):
        row = bytearray(xor_stride)
        if bpp == 8:
            for x in range(w):
                row[x] = indices[y * w + x]
        elif bpp == 4:
            for x in range(w):
                v = indices[y * w + x] & 0x0F
                row[x >> 1] |= v << 4 if x % 2 == 0 else v
        xor += row
        mrow = bytearray(and_stride)
        for x in range(w):
            if mask[y * w + x]:
                mrow[x >> 3] |= 0x80 >> (x & 7)
        andm += mrow
    xor_size = len(xor) + len(andm)
    header = struct.pack("<IiiHHIIiiII", 40, w, 2 * h, 1, bpp, 0, xor_size, 0, 0, n_colours, 0)
    return header + bytes(pal) + bytes(xor) + bytes(andm)


def make_icon():
    art = draw_player_icon()
    alpha = list(art.getchannel("A").getdata())
    # Edge pixels are flattened onto light grey, which suits both light and
    # dark title bars well enough for a hard-edged icon.
    flat = Image.alpha_composite(Image.new("RGBA", art.size, (228, 228, 232, 255)), art).convert("RGB")
    pal_img = flat.quantize(colors=255, method=Image.MEDIANCUT, dither=Image.NONE)
    raw_pal = pal_img.getpalette()[:255 * 3]
    palette = [(0, 0, 0)] + [tuple(raw_pal[i:i + 3]) for i in range(0, len(raw_pal), 3)]
    idx = [v + 1 for v in pal_img.getdata()]
    transparent = [1 if a < 110 else 0 for a in alpha]
    indices = [0 if t else i for i, t in zip(idx, transparent)]
    blob = dib_entry(indices, palette, transparent, 32, 32, 8)
    write_icon_file(os.path.join(OUT_DIR, "quillsong.ico"), 1, [(32, 32, 0, 1, 8, blob)])


# Pointing hand, 32x32.  '#' hand, '.' nothing; the black outline is added
# around it.  'x' marks the creases between the curled fingers.
HAND = [
    "................................",  # 0
    "................................",  # 1
    "................................",  # 2
    "................................",  # 3
    "................................",  # 4  fingertip outline at x=13
    "............###.................",  # 5
    "............###.................",  # 6
    "............###.................",  # 7
    "............###.................",  # 8
    "............###.................",  # 9
    "............###.................",  # 10
    "............###.###.............",  # 11
    "............###x###.###.........",  # 12
    "............###x###x###.###.....",  # 13
    "............###x###x###x###.....",  # 14
    ".......##...###x###x###x###.....",  # 15
    "......####..###x###x###x###.....",  # 16
    "......#####.###############.....",  # 17
    ".......####################.....",  # 18
    ".......####################.....",  # 19
    "........###################.....",  # 20
    "........###################.....",  # 21
    ".........##################.....",  # 22
    "..........#################.....",  # 23
    "...........###############......",  # 24
    "............##############......",  # 25
    ".............############.......",  # 26
    ".............############.......",  # 27
    ".............############.......",  # 28
    "................................",  # 29
    "................................",  # 30
    "................................",  # 31
]
HOT_SPOT = (13, 4)


def hand_pixels():
    """Returns a 32x32 grid of 'w' (white), 'k' (black), 'g' (grey) or None."""
    inside = [[c in "#x" for c in row] for row in HAND]
    grid = [[None] * 32 for _ in range(32)]
    for y in range(32):
        for x in range(32):
            if inside[y][x]:
                grid[y][x] = "k" if HAND[y][x] == "x" else "w"
            else:
                # Four-neighbour outline keeps the fingertips round.
                for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                    nx_, ny_ = x + dx, y + dy
                    if 0 <= nx_ < 32 and 0 <= ny_ < 32 and inside[ny_][nx_]:
                        grid[y][x] = "k"
                        break
    # A little shading down the right of each finger and the palm.
    for y in range(32):
        for x in range(31):
            if grid[y][x] == "w" and grid[y][x + 1] == "k" and y >= 6:
                grid[y][x] = "g"
    return grid


def make_cursor():
    grid = hand_pixels()
    assert grid[HOT_SPOT[1]][HOT_SPOT[0]] == "k" and grid[HOT_SPOT[1] - 1][HOT_SPOT[0]] is None
    colours = {"k": (0, 0, 0), "w": (255, 255, 255), "g": (192, 192, 192)}
    # Standard 16-colour VGA order so the file looks normal in any editor.
    palette = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
               (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255),
               (255, 0, 255), (0, 255, 255), (255, 255, 255)]
    index_of = {"k": 0, "g": 7, "w": 15}
    indices, mask = [], []
    png = Image.new("RGBA", (32, 32), (0, 0, 0, 0))
    px = png.load()
    for y in range(32):
        for x in range(32):
            c = grid[y][x]
            if c is None:
                indices.append(0)
                mask.append(1)
            else:
                indices.append(index_of[c])
                mask.append(0)
                px[x, y] = colours[c] + (255,)
    blob = dib_entry(indices, palette, mask, 32, 32, 4)
    write_icon_file(os.path.join(OUT_DIR, "hand.cur"), 2, [(32, 32, 16, HOT_SPOT[0], HOT_SPOT[1], blob)])
    png.save(os.path.join(OUT_DIR, "hand.png"), format="PNG", optimize=False)


# ---------------------------------------------------------------------------
# Help picture: the program's own main window, rendered offscreen with its
# settings panel open by build/tools/render_windows, on a white sheet with
# four numbered red markers whose lines lead to the controls of each step.
# ---------------------------------------------------------------------------

HELP_W, HELP_H = 774, 357
HELP_WINDOW_AT = (100, 66)
MARKER_RED = (204, 24, 24)
RENDER_TOOL = os.path.join(ROOT, "build", "tools", "render_windows")

# Step number, the marker's centre and the points its lines lead to, all in the
# main window's own pixels (twips / 15); the markers stand outside the window.
HELP_MARKERS = (
    (1, (327, -32), [(327, 20)]),            # the settings panel (its top edge)
    (2, (-54, 34), [(16, 36)]),              # "List Songs"
    (3, (-54, 83), [(16, 69), (16, 101)]),   # "Get Lyrics" and the mode button
    (4, (-54, 131), [(16, 133)]),            # "Copy to iPod"
)


def octagon(cx, cy, r):
    return [(cx + r * math.cos(math.radians(22.5 + 45 * i)),
             cy + r * math.sin(math.radians(22.5 + 45 * i))) for i in range(8)]


def render_main_window():
    tool = os.environ.get("QUILLSONG_RENDER_TOOL", RENDER_TOOL)
    if not os.path.exists(tool):
        return None
    import subprocess
    import tempfile
    with tempfile.TemporaryDirectory() as tmp:
        subprocess.run([tool, tmp], check=True)
        return Image.open(os.path.join(tmp, "main_settings.png")).convert("RGB")


def make_help_steps():
    shot = render_main_window()
    if shot is None:
        print("help_steps.bmp kept: build the project first (build/tools/render_windows)")
        return
    sheet = Image.new("RGB", (HELP_W, HELP_H), WHITE)
    sheet.paste(shot, HELP_WINDOW_AT)
    wx, wy = HELP_WINDOW_AT
    cv = Canvas(HELP_W, HELP_H)
    bold = font_path("LiberationSans-Bold.ttf", "DejaVuSans-Bold.ttf")
    r = 14
    for number, (mx, my), targets in HELP_MARKERS:
        mx, my = mx + wx, my + wy
        for tx, ty in targets:
            end = (tx + wx, ty + wy)
            cv.paint(MARKER_RED, cv.line([(mx, my), end], 2.0))
            cv.paint(MARKER_RED, cv.ellipse((end[0] - 3, end[1] - 3, end[0] + 3, end[1] + 3)))
        marker = cv.polygon(octagon(mx, my, r))
        cv.shadow(marker, 1, 1.5, 1.5, opacity=0.4)
        cv.paint(WHITE, marker)
        cv.paint(MARKER_RED, cv.inset(marker, 1.6))
        cv.paint(WHITE, cv.text((mx, my + 6.5), str(number), bold, 18, anchor="ms"))
    sheet = Image.alpha_composite(sheet.convert("RGBA"), cv.rgba_image())
    save_bmp(sheet, "help_steps.bmp")


README = """\
Generated artwork: every file here is drawn by tools/make_assets.py (Pillow, system fonts).
Regenerate from the repository root with: /usr/bin/python3 tools/make_assets.py
Edit the script rather than the images; its output is byte-for-byte reproducible.
"""


def main():
    os.makedirs(OUT_DIR, exist_ok=True)
    metal = frame_metal()
    make_title_bar(metal)
    make_edges(metal)
    make_bottom_bar(metal)
    make_divider()
    make_buttons()
    make_folder()
    make_text_sheet()
    make_hard_disk()
    make_panel_sheet()
    make_wait_folder()
    make_wall_socket()
    make_drive_control()
    make_icon()
    make_cursor()
    make_help_steps()
    with open(os.path.join(OUT_DIR, "README"), "w") as f:
        f.write(README)


if __name__ == "__main__":
    main()
