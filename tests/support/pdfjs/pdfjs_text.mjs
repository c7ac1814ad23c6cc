// Prints the text layer pdf.js makes of a PDF file: for each page, the
// strings of getTextContent() in its order, a line break where pdf.js ends
// a line, and a form feed after the page, as pdftotext separates pages.
//
//   node pdfjs_text.mjs NODE_MODULES_DIR FILE.pdf
//
// NODE_MODULES_DIR holds pdfjs-dist (installed from this folder's
// package-lock.json). Exits 2 when pdf.js cannot be loaded, 1 when the
// file cannot be read.
import { readFile } from "node:fs/promises";
import { join } from "node:path";
import { pathToFileURL } from "node:url";

const [modules, file] = process.argv.slice(2);
if (!modules || !file) {
  process.stderr.write("usage: node pdfjs_text.mjs NODE_MODULES_DIR FILE.pdf\n");
  process.exit(2);
}

// pdf.js warns on the console (a missing canvas, say); only the text goes
// to standard output.
console.log = (...parts) => process.stderr.write(parts.join(" ") + "\n");

let pdfjs;
try {
  pdfjs = await import(pathToFileURL(join(modules, "pdfjs-dist/legacy/build/pdf.mjs")).href);
} catch (error) {
  process.stderr.write(`pdf.js cannot be loaded: ${error.message}\n`);
  process.exit(2);
}

try {
  const data = new Uint8Array(await readFile(file));
  const document = await pdfjs.getDocument({ data, verbosity: pdfjs.VerbosityLevel.ERRORS })
    .promise;
  let out = "";
  for (let number = 1; number <= document.numPages; ++number) {
    const page = await document.getPage(number);
    const content = await page.getTextContent();
    for (const item of content.items) {
      if (item.str !== undefined) out += item.str + (item.hasEOL ? "\n" : "");
    }
    out += "\f";
  }
  process.stdout.write(out);
  await document.destroy();
} catch (error) {
  process.stderr.write(`pdf.js cannot read ${file}: ${error.message}\n`);
  process.exit(1);
}
