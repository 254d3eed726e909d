#!/usr/bin/env python3
"""Every JSON line lx writes matches its command's part of docs/lx-output.schema.json.

  check_output_schema.py LX DICTIONARY SCHEMA

Runs each command over lines chosen to reach every kind of result (empty lines, several names,
boxes and routes, bad ZIP codes, text outside the code page, bytes that are not UTF-8), as plain
lines and as CSV, with and without options that change the values, and validates every record.
"""
import json, subprocess, sys

import jsonschema

LINES = {
    "name": ["Mr John Q Smith Jr", "JOHN AND MARY SMITH", "ACME TOOL CO", "", "SMITH, JOHN",
             "DR JANE DOE PHD", "C/O ANN LEE", "THE MILLER FAMILY", "Łukasz Nguyễn 😀",
             "JOHN ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRS"],
    "address": ["123 N Main St Apt 4", "PO Box 45", "RR 2 Box 9", "", "10-25 46th Ave",
                "1/2 ELM", "12B Oak Rd", "Straße 5"],
    "city": ["Albany NY 12207-1234", "NOWHERE NY 99999", "", "Łódź", "NEW YORK NY", "BOSTON MA 2108"],
    "cancity": ["Ottawa ON K1A0B1", "Montréal QC H3B 2Y5", "", "X"],
    "case": ["JOHN SMITH, ALBANY NY", "", "abc ✓ déf"],
}
OPTIONS = {
    "name": [[], ["--compound-names", "--firms", "--order", "detect", "--all-names"], ["--explain"]],
    "address": [[], ["--trim", "--complex", "--check-hyphen"]],
    "city": [[]], "cancity": [[]], "case": [[], ["--states"]],
}


def run(lx, dictionary, command, options, data):
    p = subprocess.run([lx, command, "--quiet", "--dict", dictionary, "--format", "jsonl", *options],
                       input=data, capture_output=True)
    if p.returncode != 0:
        sys.exit(f"lx {command} {options} failed: {p.stderr.decode(errors='replace')}")
    return [json.loads(line) for line in p.stdout.decode("utf-8").splitlines()]


def main():
    lx, dictionary, schema_path = sys.argv[1:4]
    schema = json.load(open(schema_path, encoding="utf-8"))
    checked = 0
    for command, lines in LINES.items():
        part = {"$ref": f"#/$defs/{command}", "$defs": schema["$defs"]}
        validator = jsonschema.Draft202012Validator(part)
        text = "".join(line + "\n" for line in lines).encode("utf-8") + b"d\xe9f\n"
        csv = b"id,text\n" + b"".join(f'{i},"{line}"\n'.encode("utf-8") for i, line in enumerate(lines))
        for options in OPTIONS[command]:
            for data, more in ((text, []), (csv, ["--input", "csv", "--column", "text"])):
                records = run(lx, dictionary, command, options + more, data)
                for record in records:
                    errors = sorted(validator.iter_errors(record), key=str)
                    if errors:
                        sys.exit(f"lx {command} {options + more}: {record}\n  {errors[0].message}")
                    checked += 1
    print(f"{checked} records match the schema")


if __name__ == "__main__":
    main()
