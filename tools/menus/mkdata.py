#!/usr/bin/env python3
"""mkdata.py DIR STARS [key=value prefs...] [--owned vespa,ghost,batman] [--done N:secs:flips]: a data folder for screenshots."""
import json, subprocess, sys, os, sqlite3
d = sys.argv[1]; stars = int(sys.argv[2])
os.makedirs(d, exist_ok=True)
BIN = "/tmp/menus-tree/build/stuntline"
rec = json.loads(subprocess.run([BIN, "savetool", "decode", "/tmp/menus-shotdata/Models.bin"], capture_output=True, text=True).stdout)
rec["TotalStars"] = stars
rec["isTutorialComplete"] = True
prefs = {}
for a in sys.argv[3:]:
    if a.startswith("owned="):
        for o in a[6:].split(","):
            rec[{"vespa": "isVespaUnLock", "ghost": "isGhostRiderUnlock", "batman": "isBatmanUnlock"}[o]] = True
    elif a.startswith("done="):
        n, secs, flips = a[5:].split(":")
        L = rec["levels"][int(n) - 1]
        L.update({"completed": True, "unlocked": True, "Time": "00:00:%02d" % int(secs), "Flip": int(flips),
                  "Stars": 1000 + 50 * int(flips), "MainBike": True, "PlayerNeed": 4})
        if int(n) < 15:
            rec["levels"][int(n)]["unlocked"] = True
    else:
        k, v = a.split("=")
        prefs[k] = int(v)
open("/tmp/rec.json", "w").write(json.dumps(rec))
subprocess.run([BIN, "savetool", "encode", "/tmp/rec.json", os.path.join(d, "Models.bin")], check=True)
db = sqlite3.connect(os.path.join(d, "preferences.sqlite"))
db.execute("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);")
prefs.setdefault("FirstStart", 1)
for k, v in prefs.items():
    db.execute("INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?, 0, ?)", (k, v))
db.commit()
