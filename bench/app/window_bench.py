#!/usr/bin/env python3
"""Start-up and the screen deletion through the real windows, beside a minimal Qt Widgets main
window with a tree, run in turns on one X display.

    bench/app/window_bench.py <build folder> [runs] [--before <other build folder>]
                                                    (DISPLAY set, e.g. an Xvfb with a window manager)

Prints the median and the range of each figure: start-up of the peer, of a small project (one
screen, one program, two areas) and of 20 screens x 8 programs x 8 areas; the deletion of screen 1
of the big project (the command's time and the longest stall of the event loop). With --before,
the other build's harness runs the same projects in the same rounds, in turn with this one, and
its figures are printed beside (a change measured side by side on a loaded machine)."""
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

args = sys.argv[1:]
before = None
if '--before' in args:
    at = args.index('--before')
    before = os.path.join(os.path.abspath(args[at + 1]), 'bench/app/window_harness')
    del args[at:at + 2]
build = os.path.abspath(args[0])
runs = int(args[1]) if len(args) > 1 else 9
harness = os.path.join(build, 'bench/app/window_harness')
peer = os.path.join(build, 'bench/app/startup_peer')
stage = os.path.join(build, 'Quorvaline')


def folder(root, name, size):
    path = os.path.join(root, name)
    shutil.copytree(stage, path, ignore=shutil.ignore_patterns('Quorvaline', 'Project'))
    subprocess.run([harness, 'make', path] + [str(n) for n in size], check=True)
    return path


def run(command):
    env = dict(os.environ, QUOR_T0_NS=str(time.time_ns()))
    out = subprocess.run(command, env=env, capture_output=True, text=True, timeout=120).stdout
    return {k: float(v) for k, v in re.findall(r'(\w+_ms) ([\d.]+)', out)}


def show(name, values):
    print(f'{name:34s} median {statistics.median(values):7.1f} ms   range {min(values):7.1f} - {max(values):7.1f}')


with tempfile.TemporaryDirectory() as root:
    small = folder(root, 'small', (1, 1, 2))
    big = folder(root, 'big', (20, 8, 8))
    results = {}
    for _ in range(runs):
        commands = [('peer', [peer]), ('small', [harness, 'startup', small]), ('big', [harness, 'startup', big])]
        if before:
            commands[1:1] = [('before: small', [before, 'startup', small])]
            commands[3:3] = [('before: big', [before, 'startup', big])]
        for key, command in commands:
            figures = run(command)
            results.setdefault(key + ' start-up', []).append(figures['ready_ms'])
            results.setdefault(key + ' start-up, processor', []).append(figures['ready_cpu_ms'])
        # A fresh copy each time: the deletion changes the project.
        shutil.rmtree(os.path.join(root, 'del'), ignore_errors=True)
        victim = folder(root, 'del', (20, 8, 8))
        figures = run([harness, 'delete', victim])
        results.setdefault('delete screen 1: command', []).append(figures['delete_ms'])
        results.setdefault('delete screen 1: command, processor', []).append(figures['delete_cpu_ms'])
        results.setdefault('delete screen 1: longest stall', []).append(figures['longest_stall_ms'])
    for name, values in results.items():
        show(name, values)
    peer_ms = statistics.median(results['peer start-up'])
    peer_cpu = statistics.median(results['peer start-up, processor'])
    for key in ('before: small', 'small', 'before: big', 'big'):
        if key + ' start-up' not in results:
            continue
        print(f'{key} start-up / peer: {statistics.median(results[key + " start-up"]) / peer_ms:.2f}x'
              f' (processor: {statistics.median(results[key + " start-up, processor"]) / peer_cpu:.2f}x)')
