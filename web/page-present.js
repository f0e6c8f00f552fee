// How the game's picture reaches the page's canvas. Through WebGL 2 where the
// browser draws it on a graphics card: the game sends its 320 x 200 picture
// and its colours when they change, and, when the canvas's size changes,
// which picture pixels each canvas column and row shows (the same sharp
// scaling as on the desktop); a shader looks the colours up and blends the
// seams. Elsewhere the game scales the picture itself and puts it on a 2D
// canvas: where WebGL is missing, and where the browser would draw WebGL on
// the processor (a software renderer), which costs the page several times
// what the game's own scaling does. ?renderer=2d or ?renderer=webgl chooses
// one whatever the browser has (tests, measurements).
//
// The canvas loses its pixels whenever its width or height is set, even to
// the size it had (the page does so on every resize), and a WebGL canvas
// whenever the browser takes its context away; the game is asked to draw
// again at once in either case, since it only draws when its picture
// changes (never, in the menu or while paused).
'use strict';

window.vellmorPresent = (() => {
  const canvas = document.getElementById('screen');
  const mapRowLength = 1024;  // the axis maps' textures are laid out in rows this long
  let renderer = null;  // 'webgl' or '2d' once the game has opened its display
  let gl = null;
  let parts = null;  // what build() made on gl: null until it has, or if it could not

  const vertexShader = `#version 300 es
    // One triangle that covers the whole canvas.
    void main() {
      gl_Position = vec4(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0, 0.0, 1.0);
    }`;
  // In whole numbers, as the game's own scaler does it: a canvas pixel
  // blends its column's two picture pixels, then its row's two, each by the
  // second one's weight in 256ths, rounding down.
  const fragmentShader = `#version 300 es
    precision highp float;
    precision highp int;
    precision highp usampler2D;
    uniform usampler2D picture;  // palette indices, row 0 the top row
    uniform usampler2D colours;  // 256 colours, red, green, blue
    uniform usampler2D columns;  // for each canvas column: first, second, weight
    uniform usampler2D rows;     // the same for each canvas row, top down
    uniform int height;
    out vec4 colour;
    uvec4 axis(usampler2D map, int i) { return texelFetch(map, ivec2(i % ${mapRowLength}, i / ${mapRowLength}), 0); }
    uvec3 at(uint x, uint y) {
      uint index = texelFetch(picture, ivec2(x, y), 0).r;
      return texelFetch(colours, ivec2(index, 0u), 0).rgb;
    }
    uvec3 blend(uvec3 a, uvec3 b, uint weight) { return (a * (256u - weight) + b * weight) >> 8; }
    void main() {
      uvec4 c = axis(columns, int(gl_FragCoord.x));
      uvec4 r = axis(rows, height - 1 - int(gl_FragCoord.y));
      uvec3 top = blend(at(c.x, r.x), at(c.y, r.x), c.z);
      uvec3 bottom = blend(at(c.x, r.y), at(c.y, r.y), c.z);
      colour = vec4(vec3(blend(top, bottom, r.z)) / 255.0, 1.0);
    }`;

  function compiled(context, kind, source) {
    const shader = context.createShader(kind);
    context.shaderSource(shader, source);
    context.compileShader(shader);
    return shader;
  }

  // The shader's textures, each on its own unit: the picture and its
  // colours keep their size, the axes' maps take the canvas's.
  const textureFormats = {
    picture: {unit: 0, format: 'R8UI', layout: 'RED_INTEGER', type: 'UNSIGNED_BYTE', width: 320, height: 200},
    colours: {unit: 1, format: 'RGBA8UI', layout: 'RGBA_INTEGER', type: 'UNSIGNED_BYTE', width: 256, height: 1},
    columns: {unit: 2, format: 'RGBA16UI', layout: 'RGBA_INTEGER', type: 'UNSIGNED_SHORT'},
    rows: {unit: 3, format: 'RGBA16UI', layout: 'RGBA_INTEGER', type: 'UNSIGNED_SHORT'},
  };

  // The program and its textures on a context; null if any part fails.
  function build(context) {
    const program = context.createProgram();
    context.attachShader(program, compiled(context, context.VERTEX_SHADER, vertexShader));
    context.attachShader(program, compiled(context, context.FRAGMENT_SHADER, fragmentShader));
    context.linkProgram(program);
    if (!context.getProgramParameter(program, context.LINK_STATUS)) return null;
    context.useProgram(program);
    for (const [name, texture] of Object.entries(textureFormats)) {
      context.activeTexture(context.TEXTURE0 + texture.unit);
      context.bindTexture(context.TEXTURE_2D, context.createTexture());
      context.texParameteri(context.TEXTURE_2D, context.TEXTURE_MIN_FILTER, context.NEAREST);
      context.texParameteri(context.TEXTURE_2D, context.TEXTURE_MAG_FILTER, context.NEAREST);
      if (texture.width) context.texStorage2D(context.TEXTURE_2D, 1, context[texture.format], texture.width, texture.height);
      context.uniform1i(context.getUniformLocation(program, name), texture.unit);
    }
    context.pixelStorei(context.UNPACK_ALIGNMENT, 1);
    context.disable(context.DITHER);
    if (context.getError() !== context.NO_ERROR) return null;
    return {height: context.getUniformLocation(program, 'height')};
  }

  // The canvas keeps what was drawn until the next draw: what it shows can
  // be read back (the page's tests do), and nothing but the game clears it.
  const options = {alpha: false, antialias: false, depth: false, stencil: false, preserveDrawingBuffer: true};

  // Renderers that draw WebGL on the processor.
  const software = /swiftshader|llvmpipe|softpipe|software|basic render/i;

  // WebGL 2 that can draw the picture (on a graphics card, unless `forced`),
  // tried on a canvas of its own first: a canvas that has had a WebGL
  // context can never be a 2D canvas.
  function webglWorks(forced) {
    const trial = document.createElement('canvas').getContext('webgl2',
                                                               {...options, failIfMajorPerformanceCaveat: !forced});
    if (!trial) return false;
    const named = trial.getExtension('WEBGL_debug_renderer_info');
    const name = String(trial.getParameter(named ? named.UNMASKED_RENDERER_WEBGL : trial.RENDERER));
    const works = (forced || !software.test(name)) && build(trial) !== null;
    const loser = trial.getExtension('WEBGL_lose_context');
    if (loser) loser.loseContext();
    return works;
  }

  function redraw() {
    if (window.Module && Module._vellmorRedraw) Module._vellmorRedraw();
  }

  function listen() {
    // Any setting of the canvas's width or height, the same size or not.
    new MutationObserver(redraw).observe(canvas, {attributes: true, attributeFilter: ['width', 'height']});
    canvas.addEventListener('webglcontextlost', (event) => event.preventDefault());  // so it comes back
    canvas.addEventListener('webglcontextrestored', () => {
      parts = build(gl);
      redraw();
    });
  }

  // A texture's pixels: in place for the picture and its colours, at a new
  // size for a map.
  function upload(name, data, width, height, top = 0) {
    const texture = textureFormats[name];
    gl.activeTexture(gl.TEXTURE0 + texture.unit);
    if (texture.width) gl.texSubImage2D(gl.TEXTURE_2D, 0, 0, top, width, height, gl[texture.layout], gl[texture.type], data);
    else gl.texImage2D(gl.TEXTURE_2D, 0, gl[texture.format], width, height, 0, gl[texture.layout], gl[texture.type], data);
  }

  const usable = () => parts !== null && !gl.isContextLost();

  return {
    get renderer() { return renderer; },

    // The game opens its display: 'webgl' or '2d'.
    start() {
      if (renderer) return renderer;
      const wanted = new URLSearchParams(window.location.search).get('renderer');
      if (wanted !== '2d' && webglWorks(wanted === 'webgl')) {
        gl = canvas.getContext('webgl2', options);
        parts = gl && build(gl);
      }
      renderer = parts ? 'webgl' : '2d';
      listen();
      return renderer;
    },

    // Which picture pixels each canvas column and row shows: four numbers a
    // pixel (first, second, weight, unused) in rows of mapRowLength.
    axes(columns, columnRows, rows, rowRows) {
      if (!usable()) return;
      upload('columns', columns, mapRowLength, columnRows);
      upload('rows', rows, mapRowLength, rowRows);
    },

    // Rows of the picture's palette indices from the row `first` on, and
    // its 256 colours (red, green, blue, unused).
    picture(rows, first, colours) {
      if (!usable()) return;
      upload('picture', rows, 320, rows.length / 320, first);
      upload('colours', colours, 256, 1);
    },

    draw() {
      if (!usable()) return;
      gl.viewport(0, 0, gl.drawingBufferWidth, gl.drawingBufferHeight);
      gl.uniform1i(parts.height, gl.drawingBufferHeight);
      gl.drawArrays(gl.TRIANGLES, 0, 3);
    },

    // The picture the game scaled itself, as red, green, blue, alpha bytes:
    // the rows from `top` on that it drew again.
    put(bytes, width, height, top, count) {
      canvas.getContext('2d').putImageData(new ImageData(bytes, width, height), 0, 0, 0, top, width, count);
    },

    // What the canvas holds now, whichever way it was drawn: its width, its
    // height and its pixels as red, green, blue, alpha bytes, top row first.
    pixels() {
      const width = canvas.width, height = canvas.height;
      if (renderer === '2d') return {width, height, data: canvas.getContext('2d').getImageData(0, 0, width, height).data};
      const data = new Uint8Array(width * height * 4);
      if (renderer !== 'webgl' || gl.isContextLost()) return {width, height, data};
      const upsideDown = new Uint8Array(data.length);
      gl.readPixels(0, 0, width, height, gl.RGBA, gl.UNSIGNED_BYTE, upsideDown);
      const stride = width * 4;
      for (let y = 0; y < height; y++) data.set(upsideDown.subarray((height - 1 - y) * stride, (height - y) * stride), y * stride);
      return {width, height, data};
    },
  };
})();
