// Says in words why the game cannot go on. This is the page's one classic script, loaded before its
// modules, so that it can also tell when they do not come.

function showFailure(message = 'The game could not be loaded. Check the connection and try again.') {
  document.querySelector('#failure p').textContent = message;
  document.body.dataset.state = 'failed';
}

// A script that cannot be loaded fires an error at its element, which passes the window first.
addEventListener('error', ({ target }) => target instanceof HTMLScriptElement && showFailure(), true);
document.querySelector('#failure button').addEventListener('click', () => location.reload());
