#!/usr/bin/env python3
"""Writes the short sounds of a test: a beep when a point is captured, a rising chime when the
test is saved and a falling two-tone when Space cannot capture (16-bit mono PCM, 22050 Hz)."""
import math
import struct
import wave

TAXA = 22050


def tom(freq, ms, volume=0.5):
    n = int(TAXA * ms / 1000)
    borda = int(TAXA * 0.008)  # soft edges: no click at start and end
    amostras = []
    for i in range(n):
        env = min(1.0, i / borda, (n - 1 - i) / borda)
        amostras.append(volume * env * math.sin(2 * math.pi * freq * i / TAXA))
    return amostras


def silencio(ms):
    return [0.0] * int(TAXA * ms / 1000)


def grava(nome, amostras):
    with wave.open(nome, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(TAXA)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1, min(1, a)) * 32767)) for a in amostras))


grava("captura.wav", tom(1200, 140))
grava("salvo.wav", tom(660, 160) + silencio(40) + tom(880, 160) + silencio(40) + tom(1320, 260))
grava("recusa.wav", tom(330, 120) + silencio(50) + tom(247, 180))
