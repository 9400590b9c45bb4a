#!/usr/bin/env python3
"""Checks that a unity build cannot change which function a call reaches.

The build compiles a target's sources in batches, each batch one translation unit, so helpers that
two files keep to themselves (in an anonymous namespace, or static) can meet in one unit. Two helpers
of one name and one parameter list fail to compile there, which is loud and easy to mend; two of one
name and different parameter lists compile as overloads, and a call can silently reach the other
file's helper. This lists such pairs for every target of a configured build folder (it reads the
batches CMake wrote) and fails when there are any.

    python3 scripts/unity_names.py [BUILD_FOLDER]
"""
import collections
import os
import re
import sys

# A function defined at file scope: its name and the opening of its parameter list. Variables built
# with parentheses (const QColor kRed(…)) look alike; they clash loudly, so only differing parameter
# lists are reported and such variables, taking values rather than declarations, are skipped.
FUNCTION = re.compile(r'^(?:static\s+)?(?:inline\s+)?(?:constexpr\s+)?(?:template\s*<[^>]*>\s*)?'
                      r'(?:[A-Za-z_][\w:<>,*&\s]*?)[\s*&]+(\w+)\s*\((.*)$')


def strip_code(line):
    return re.sub(r'"(\\.|[^"\\])*"|\'(\\.|[^\'\\])*\'|//.*', '', line)


def internal_functions(path):
    """{name: set of parameter texts} of the functions a file keeps to itself."""
    found = collections.defaultdict(set)
    in_anonymous = False
    depth = 0
    lines = open(path, encoding='utf-8', errors='replace').read().split('\n')
    for i, line in enumerate(lines):
        if depth == 0 and re.match(r'^namespace\s*\{\s*\}', line):
            continue  # an empty one, opened and closed on its line
        if depth == 0 and re.match(r'^namespace\s*\{', line):
            in_anonymous = True
            continue
        if depth == 0 and in_anonymous and re.match(r'^\}\s*(//.*)?$', line):
            in_anonymous = False
            continue
        if depth == 0 and (in_anonymous or line.startswith('static ')):
            m = FUNCTION.match(line)
            if m and not re.match(r'^\s*(0x|\d|"|\'|-)', m.group(2)):
                text = m.group(2)
                j = i
                while text.count('(') + 1 > text.count(')') and j + 1 < len(lines):
                    j += 1
                    text += ' ' + lines[j].strip()
                params = text[:text.rfind(')')] if ')' in text else text
                found[m.group(1)].add(re.sub(r'\s+', ' ', params).strip())
        code = strip_code(line)
        depth = max(0, depth + code.count('{') - code.count('}'))
    return found


def batched_targets(build):
    """{target: [source, …]} from the unity batches CMake wrote into the build folder."""
    targets = collections.defaultdict(list)
    for root, _dirs, files in os.walk(build):
        if os.path.basename(root) != 'Unity':
            continue
        target = os.path.basename(os.path.dirname(root))[:-len('.dir')]
        for name in sorted(files):
            if name.endswith('.cxx'):
                for line in open(os.path.join(root, name)):
                    m = re.match(r'#include "(.+)"', line)
                    if m:
                        targets[target].append(m.group(1))
    return targets


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else 'build'
    targets = batched_targets(build)
    if not targets:
        print('no unity batches under %s (configure with CORVANA_UNITY_BUILD=ON)' % build)
        return 0
    problems = 0
    for target, sources in sorted(targets.items()):
        signatures = collections.defaultdict(dict)
        for source in sources:
            for name, params in internal_functions(source).items():
                signatures[name][source] = params
        for name, by_file in sorted(signatures.items()):
            lists = set().union(*by_file.values())
            if len(by_file) > 1 and len(lists) > 1:
                problems += 1
                print('%s: %s() is defined with different parameters in %s' % (
                    target, name, ', '.join(sorted(os.path.relpath(f) for f in by_file))))
    if problems:
        print('\nRename one of each pair, or move a shared helper into a header.')
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main())
