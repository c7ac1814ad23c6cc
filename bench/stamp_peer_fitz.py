#!/usr/bin/env python3
"""PyMuPDF doing the labelling job's stamps on one exam, N times in one process, beside
stamp_bench (the same stamps as the peers' peer_fitz.py: three text lines under the content
and the rule over it on page 1, the logo over the content of every page, Carlito embedded).
Each copy is opened from the exam's bytes, stamped and saved into memory (tobytes).

Usage: stamp_peer_fitz.py EXAM.pdf LOGO.jpg [COPIES]   (needs Debian's python3-fitz)
"""
import resource
import subprocess
import sys
import time

import fitz


def main():
    exam_path, logo_path = sys.argv[1], sys.argv[2]
    copies = int(sys.argv[3]) if len(sys.argv) > 3 else 200
    exam = open(exam_path, "rb").read()
    logo = open(logo_path, "rb").read()
    font_path = subprocess.run(["fc-match", "-f", "%{file}", "Carlito"], check=True,
                               capture_output=True, text=True).stdout.strip()
    font = open(font_path, "rb").read()

    start = time.perf_counter()
    size = pages = 0
    for i in range(copies):
        doc = fitz.open("pdf", exam)
        page = doc[0]
        page.insert_font(fontname="Carlito", fontbuffer=font)
        lines = [f"Aluno: {1000 + i} - Fulana de Tal", "Turma: 3º Ano B", "Disciplina: Matemática"]
        for top, line in zip((7.5, 22.5, 37.5), lines):
            page.insert_text((7.5, top + 9.0), line, fontsize=12, fontname="Carlito",
                             color=(0, 0, 0), overlay=False)
        page.draw_line((7.5, 52.5), (593.25, 52.5), color=(0, 0, 0), width=2, overlay=True)
        xref = 0
        for p in doc:
            r = p.rect
            box = fitz.Rect(r.x1 - 75, r.y0, r.x1, r.y0 + 48)
            if xref:
                p.insert_image(box, xref=xref, overlay=True)
            else:
                xref = p.insert_image(box, stream=logo, overlay=True)
        data = doc.tobytes(deflate=True)
        size, pages = len(data), doc.page_count
        doc.close()
    seconds = time.perf_counter() - start
    peak = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss / 1024.0
    print(f"pymupdf  copies {copies}  pages/copy {pages}  total {seconds:.2f} s  "
          f"per copy {seconds * 1000.0 / copies:.2f} ms  copy {size / 1024:.0f} KB "
          f"(exam {len(exam) / 1024:.0f} KB)  peak RSS {peak:.1f} MB")


if __name__ == "__main__":
    main()
