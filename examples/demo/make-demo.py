#!/usr/bin/python3
"""Generates the demo game: its images, its sounds and its XML description (game.xml).

Run with Debian's Python (python3-pil) and sox:  /usr/bin/python3 examples/demo/make-demo.py
The generated files are committed, so playing the demo needs none of these tools.
"""
import math
import os
import subprocess
from xml.sax.saxutils import quoteattr

from PIL import Image, ImageDraw

HERE = os.path.dirname(os.path.abspath(__file__))
os.chdir(HERE)
os.makedirs("images", exist_ok=True)
os.makedirs("sons", exist_ok=True)

WORLD_W, WORLD_H = 1280, 960
WIN_W, WIN_H = 640, 480


# ---------------------------------------------------------------- images
def save(img, name):
    img.save(name, optimize=True)


def default_images():
    # Vide.png: what a missing image shows, a magenta and black checker that is hard to miss.
    img = Image.new("RGBA", (32, 32))
    d = ImageDraw.Draw(img)
    for y in range(0, 32, 8):
        for x in range(0, 32, 8):
            d.rectangle([x, y, x + 7, y + 7], fill=(255, 0, 255, 255) if (x + y) // 8 % 2 == 0 else (0, 0, 0, 255))
    save(img, "Vide.png")
    # vide.png: the placeholder of directions without images, one transparent pixel.
    save(Image.new("RGBA", (1, 1), (0, 0, 0, 0)), "vide.png")


def hero(direction, frame):
    """A round blue hero, 32 x 32, transparent around, eyes towards its direction, feet alternating."""
    img = Image.new("RGBA", (32, 32), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    foot = 2 if frame == 0 else -2
    d.ellipse([6, 24 + max(foot, 0), 13, 30 + max(foot, 0)], fill=(20, 40, 120, 255))
    d.ellipse([18, 24 + max(-foot, 0), 25, 30 + max(-foot, 0)], fill=(20, 40, 120, 255))
    d.ellipse([3, 2, 28, 27], fill=(60, 110, 230, 255), outline=(20, 40, 120, 255), width=2)
    dx, dy = {"d": (6, 0), "b": (0, 5), "g": (-6, 0), "h": (0, -5)}[direction]
    for ex in (11, 20):
        d.ellipse([ex - 3 + dx, 11 + dy, ex + 3 + dx, 17 + dy], fill=(255, 255, 255, 255))
        d.ellipse([ex - 1 + dx * 1.3, 13 + dy * 1.3, ex + 1 + dx * 1.3, 15 + dy * 1.3], fill=(0, 0, 0, 255))
    save(img, f"images/heros_{direction}{frame}.png")


def enemy(frame):
    """A red spiky blob, 24 x 24, whose spikes turn from one frame to the next."""
    img = Image.new("RGBA", (24, 24), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    points = []
    for i in range(16):
        a = (i + frame * 0.5) * math.pi / 8
        r = 11.5 if i % 2 == 0 else 7
        points.append((12 + r * math.cos(a), 12 + r * math.sin(a)))
    d.polygon(points, fill=(220, 40, 40, 255), outline=(110, 10, 10, 255))
    d.ellipse([8, 9, 11, 12], fill=(255, 255, 255, 255))
    d.ellipse([13, 9, 16, 12], fill=(255, 255, 255, 255))
    save(img, f"images/ennemi{frame}.png")


def star():
    img = Image.new("RGBA", (48, 48), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    points = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        r = 23 if i % 2 == 0 else 10
        points.append((24 + r * math.cos(a), 24 + r * math.sin(a)))
    d.polygon(points, fill=(255, 215, 40, 255), outline=(160, 110, 0, 255))
    save(img, "images/etoile.png")


def button():
    img = Image.new("RGBA", (200, 60), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.rounded_rectangle([0, 0, 199, 59], radius=18, fill=(40, 170, 80, 255), outline=(10, 80, 30, 255), width=3)
    d.polygon([(86, 16), (86, 44), (118, 30)], fill=(255, 255, 255, 255))
    save(img, "images/bouton.png")


def ground():
    img = Image.new("RGBA", (WORLD_W, WORLD_H), (70, 120, 60, 255))
    d = ImageDraw.Draw(img)
    for x in range(0, WORLD_W, 64):
        d.line([x, 0, x, WORLD_H], fill=(60, 105, 52, 255))
    for y in range(0, WORLD_H, 64):
        d.line([0, y, WORLD_W, y], fill=(60, 105, 52, 255))
    save(img, "images/sol.png")


def walls():
    save(Image.new("RGBA", (WORLD_W, 16), (110, 80, 50, 255)), "images/mur_h.png")
    save(Image.new("RGBA", (16, WORLD_H), (110, 80, 50, 255)), "images/mur_v.png")


def flash():
    img = Image.new("RGBA", (64, 64), (0, 0, 0, 0))
    ImageDraw.Draw(img).ellipse([2, 2, 61, 61], outline=(255, 255, 255, 255), width=5)
    save(img, "images/flash.png")


# ---------------------------------------------------------------- sounds
def sox(*args):
    subprocess.run(["sox", "-R", "-n", "-r", "22050", "-c", "1", "-b", "16", *args], check=True)


def sounds():
    sox("sons/clic.wav", "synth", "0.08", "square", "880", "vol", "0.4")
    sox("sons/pop.wav", "synth", "0.12", "sine", "440-880", "vol", "0.5")
    sox("sons/choc.wav", "synth", "0.25", "brownnoise", "vol", "0.6", "fade", "0", "0.25", "0.2")
    # The title music: a short arpeggio, streamed.
    notes = ["C4", "E4", "G4", "C5", "G4", "E4"] * 2
    parts = []
    for i, n in enumerate(notes):
        part = f"sons/_note{i}.wav"
        sox(part, "synth", "0.25", "triangle", n, "vol", "0.3", "fade", "0", "0.25", "0.05")
        parts.append(part)
    subprocess.run(["sox", "-R", *parts, "sons/theme.wav"], check=True)
    for p in parts:
        os.remove(p)


# ---------------------------------------------------------------- game description
IMAGES = []


def image(name, path):
    IMAGES.append((name, path))


def attrs(**kw):
    return "".join(f" {k}={quoteattr(str(v))}" for k, v in kw.items())


def cond(name, *params, loc=False, neg=False):
    ps = "".join(f"<Parametre{attrs(value=p)}/>" for p in params)
    return (f"<Condition><Type{attrs(value=name, loc=str(loc).lower(), Contraire=str(neg).lower())}/>"
            f"{ps}</Condition>")


def act(name, *params, loc=False):
    ps = "".join(f"<Parametre{attrs(value=p)}/>" for p in params)
    return f"<Action><Type{attrs(value=name, loc=str(loc).lower())}/>{ps}</Action>"


def event(conditions, actions, kind="AND"):
    return (f"<Event><Type{attrs(value=kind)}/><Conditions>{''.join(conditions)}</Conditions>"
            f"<Actions>{''.join(actions)}</Actions></Event>")


def comment(text1, text2=""):
    return (f"<Event><Type value=\"Commentaire\"/><Couleur r=\"200\" v=\"230\" b=\"255\"/>"
            f"<Com1{attrs(value=text1)}/><Com2{attrs(value=text2)}/></Event>")


def direction(images, temps=0.15, boucle=True):
    return f"<Direction{attrs(Images=images, tempsEntre=temps, boucle=str(boucle).lower())}/>"


def obj(name, *animations):
    return f"<Objet{attrs(nom=name)}><Animations>{''.join(animations)}</Animations></Objet>"


def anim(*directions, normal=True):
    return f"<Animation{attrs(typeNormal=str(normal).lower())}>{''.join(directions)}</Animation>"


def place(name, x, y, plan=0, direction_=0, animation=0):
    return f"<Objet{attrs(nom=name, x=x, y=y, direction=direction_, animation=animation, plan=plan)}/>"


def scene(name, rgb, objets, positions, events):
    r, v, b = rgb
    return (f"<Scene{attrs(nom=name, r=r, v=v, b=b, titre=name)}><Objets>{''.join(objets)}</Objets>"
            f"<Positions>{''.join(positions)}</Positions><Events>{''.join(events)}</Events></Scene>")


QUIT_ON_ESCAPE = event([cond("KeyPressed", "Escape")], [act("Quit")])
WHITE = "255;255;255"


def title_scene():
    objets = [obj("Bouton", anim(direction("bouton"))),
              obj("Etoile", anim(direction("etoile"), normal=False))]
    positions = [place("Bouton", 220, 260, plan=1), place("Etoile", 296, 120, plan=2)]
    events = [
        comment("Titre", "Un clic sur le bouton lance la partie ; Echap quitte."),
        event([cond("DepartScene")], [act("PlayMusic", "sons/theme.wav"), act("ResetTimer", "tourne")]),
        event([cond("Toujours")], [
            act("EcrireTexte", "Ludovant", "222", "40", "255;230;120", "48"),
            act("EcrireTexte", "Cliquez sur le bouton pour jouer", "120", "340", WHITE, "24"),
            act("EcrireTexte", "Flèches : bouger   Échap : quitter", "150", "420", "200;200;220", "20"),
        ]),
        event([cond("Timer", "0.1", "tourne")],
              [act("ChangeDirection", "Etoile", "OBJ(Etoile[direc])+1"), act("ResetTimer", "tourne")]),
        event([cond("SourisSurObjet", "Bouton"), cond("SourisBouton", "Left")],
              [act("Opacity", "Bouton", "160", "=")]),
        event([cond("SourisSurObjet", "Bouton"), cond("SourisBouton", "Left", neg=True),
               cond("Opacity", "Bouton", "255", "<")],
              [act("PlaySoundCanal", "sons/clic.wav", "0"), act("Scene", "Jeu")]),
        QUIT_ON_ESCAPE,
    ]
    return scene("Titre", (30, 30, 60), objets, positions, events)


def game_scene():
    heros = obj("Heros", anim(direction("h_d0;h_d1"), direction("h_b0;h_b1"),
                              direction("h_g0;h_g1"), direction("h_h0;h_h1")))
    objets = [
        obj("Sol", anim(direction("sol"))),
        obj("MurG", anim(direction("mur_v"))), obj("MurD", anim(direction("mur_v"))),
        obj("MurH", anim(direction("mur_h"))), obj("MurB", anim(direction("mur_h"))),
        heros,
        obj("Ennemi", anim(direction("ennemi0;ennemi1", 0.2))),
        obj("Etoile", anim(direction("etoile"), normal=False)),
        obj("Flash", anim(direction("flash"))),
    ]
    positions = [
        place("Sol", 0, 0, plan=-10),
        place("MurG", 0, 0, plan=-5), place("MurD", WORLD_W - 16, 0, plan=-5),
        place("MurH", 0, 0, plan=-5), place("MurB", 0, WORLD_H - 16, plan=-5),
        place("Heros", 200, 464, plan=5),
        place("Ennemi", 300, 468, plan=4), place("Ennemi", 360, 468, plan=4), place("Ennemi", 420, 468, plan=4),
        place("Etoile", 616, 456, plan=3),
        place("Flash", -100, -100, plan=6),
    ]
    speed = "200"
    enemy_speed = "90"
    walls = [("MurG", "2*" + enemy_speed, "0"), ("MurD", "-2*" + enemy_speed, "0"),
             ("MurH", "0", "2*" + enemy_speed), ("MurB", "0", "-2*" + enemy_speed)]
    events = [
        comment("Jeu", "Le héros bouge avec les flèches ; chaque ennemi touché rapporte 10 points et coûte une vie."),
        event([cond("DepartScene")], [
            act("ModVarScene", "score", "0", "="), act("ModVarScene", "vies", "3", "="),
            act("ResetTimer", "apparition"), act("ResetTimer", "tourne"), act("CacheSouris"),
            act("Opacity", "Flash", "0", "="),
        ]),
        comment("Déplacements"),
        event([cond("KeyPressed", "Right")], [act("AddForceXY", "Heros", speed, "0", "0")]),
        event([cond("KeyPressed", "Down")], [act("AddForceXY", "Heros", "0", speed, "0")]),
        event([cond("KeyPressed", "Left")], [act("AddForceXY", "Heros", "-" + speed, "0", "0")]),
        event([cond("KeyPressed", "Up")], [act("AddForceXY", "Heros", "0", "-" + speed, "0")]),
        # The direction is set only when it changes: set again, the walk would start again from its first image.
        *[event([cond("KeyPressed", key), cond("Direction", "Heros", str(d), "!=")],
                [act("ChangeDirection", "Heros", str(d))]) for d, key in enumerate(("Right", "Down", "Left", "Up"))],
        event([cond("Collision", "Heros", "MurG"), cond("Collision", "Heros", "MurD"),
               cond("Collision", "Heros", "MurH"), cond("Collision", "Heros", "MurB")],
              [act("Ecarter", "Heros", "MurG", loc=True), act("Ecarter", "Heros", "MurD", loc=True),
               act("Ecarter", "Heros", "MurH", loc=True), act("Ecarter", "Heros", "MurB", loc=True)], kind="OR"),
        event([cond("Toujours")], [act("FixCamera", "Heros", str(WIN_W // 2), str(WIN_H // 2),
                                       str(WORLD_W - WIN_W // 2), str(WORLD_H - WIN_H // 2))]),
        comment("Ennemis", "Un nouvel ennemi toutes les 1,5 secondes, douze au plus."),
        event([cond("Timer", "1.5", "apparition"), cond("NbObjet", "Ennemi", "12", "<")], [
            act("Create", "Ennemi", "40+VAL(random[1180])", "40+VAL(random[860])"),
            act("AddForceXY", "Ennemi", f"(VAL(random[1])*2-1)*{enemy_speed}",
                f"(VAL(random[1])*2-1)*{enemy_speed}", "1", loc=True),
            act("PlaySound", "sons/pop.wav"),
            act("ResetTimer", "apparition"),
        ]),
    ]
    for wall, fx, fy in walls:
        events.append(event([cond("Collision", "Ennemi", wall)], [
            act("Ecarter", "Ennemi", wall, loc=True),
            act("AddForceXY", "Ennemi", fx, fy, "1", loc=True),
        ]))
    events += [
        event([cond("Collision", "Ennemi", "Ennemi")], [
            act("Rebondir", "Ennemi", "Ennemi", loc=True),
            act("Ecarter", "Ennemi", "Ennemi", loc=True),
        ]),
        event([cond("Collision", "Heros", "Ennemi")], [
            act("Delete", "Ennemi", loc=True),
            act("ModVarScene", "score", "10", "+"),
            act("ModVarScene", "vies", "1", "-"),
            act("PlaySoundCanal", "sons/choc.wav", "1"),
            act("MettreX", "Flash", "OBJ(Heros[x])-16"),
            act("MettreY", "Flash", "OBJ(Heros[y])-16"),
            act("Opacity", "Flash", "255", "="),
        ]),
        event([cond("Opacity", "Flash", "0", ">")], [act("Opacity", "Flash", "12", "-")]),
        event([cond("Timer", "0.1", "tourne")],
              [act("ChangeDirection", "Etoile", "OBJ(Etoile[direc])+1"), act("ResetTimer", "tourne")]),
        comment("Affichage"),
        event([cond("Toujours")], [
            act("EcrireTexte", 'Score : CAL"VAL(score[])"', "VAL(VueX[])+12", "VAL(VueY[])+8", WHITE, "24"),
            act("EcrireTexte", 'Vies : CAL"VAL(vies[])"', "VAL(VueX[])+520", "VAL(VueY[])+8", "255;120;120", "24"),
        ]),
        event([cond("VarScene", "vies", "0", "<=")], [act("Scene", "Fin")]),
        QUIT_ON_ESCAPE,
    ]
    return scene("Jeu", (70, 120, 60), objets, positions, events)


def end_scene():
    objets = [obj("Etoile", anim(direction("etoile"), normal=False))]
    positions = [place("Etoile", 296, 300, plan=1)]
    events = [
        event([cond("DepartScene")], [act("ResetTimer", "fin"), act("PlaySoundCanal", "sons/choc.wav", "0")]),
        event([cond("Toujours")], [
            act("EcrireTexte", "Partie terminée", "170", "150", "255;200;80", "44"),
            act("EcrireTexte", "Cliquez ou appuyez sur Entrée pour revenir au titre", "48", "240", WHITE, "20"),
            act("ChangeDirection", "Etoile", "OBJ(Etoile[direc])+1"),
        ]),
        event([cond("SourisBouton", "Left"), cond("KeyPressed", "Return")], [act("Scene", "Titre")], kind="OR"),
        QUIT_ON_ESCAPE,
    ]
    return scene("Fin", (60, 20, 30), objets, positions, events)


def game_xml():
    for d in "dbgh":
        for f in (0, 1):
            image(f"h_{d}{f}", f"images/heros_{d}{f}.png")
    for name, path in [("ennemi0", "images/ennemi0.png"), ("ennemi1", "images/ennemi1.png"),
                       ("etoile", "images/etoile.png"), ("bouton", "images/bouton.png"),
                       ("sol", "images/sol.png"), ("mur_h", "images/mur_h.png"), ("mur_v", "images/mur_v.png"),
                       ("flash", "images/flash.png")]:
        image(name, path)
    scenes = [title_scene(), game_scene(), end_scene()]
    imgs = "".join(f"<Image{attrs(nom=n, fichier=f)}/>" for n, f in IMAGES)
    text = ("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\n"
            "<Game><LVVersion Major=\"1\" Minor=\"0\" Build=\"822\" Revision=\"4066\"/>"
            f"<Info><Nom value=\"Démo Ludovant\"/><Auteur value=\"Ludovant\"/><WindowW value=\"{WIN_W}\"/>"
            f"<WindowH value=\"{WIN_H}\"/></Info><Images>{imgs}</Images><Scenes>{''.join(scenes)}</Scenes></Game>\n")
    # Game files are ISO-8859-1.
    with open("game.xml", "wb") as f:
        f.write(text.replace("><", ">\n<").encode("iso-8859-1"))


default_images()
for d in "dbgh":
    for f in (0, 1):
        hero(d, f)
enemy(0)
enemy(1)
star()
button()
ground()
walls()
flash()
sounds()
game_xml()
print("demo game generated in", HERE)
